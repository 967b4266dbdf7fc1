// Rows that must not build: each case is compiled on its own (ROW_CASE names it) and the test
// expects the compiler to refuse it with the binder's message. The case "Agreeing" must build,
// so a refusal cannot come from anything but the row.
#include <boost/intrusive_ptr.hpp>

#include "DOM/MemberRows.h"

namespace {

using namespace KVR::DOM;

class Clip : public ScriptObject {
public:
    Clip();
    bool IsStill() const { return true; }
    bool SetDuration(unsigned int frames) { return frames > 0; }
    bool SetName(UTF16String const& name) { return !name.empty(); }
    bool Attach(ObjectPtr const& other) { return other != nullptr; }
    ObjectPtr Title() const { return nullptr; }
    long Size() const { return 0; }
    bool Seek(long position) { return position > 0; }
    boost::intrusive_ptr<Clip> Self() { return this; }
};

class Other : public ScriptObject {
public:
    bool Play() { return true; }
};

MemberRow<Clip> const kRows[] = {
#if ROW_CASE_Agreeing
    {u"isStill", Property<&Clip::IsStill>()},
    {u"setDuration", Method<&Clip::SetDuration>(0u)},
    {u"setName", Method<&Clip::SetName>(u"")},
    {u"title", PropertyWithResult<&Clip::Title, &KVR::Engine::ValidateOut_TransferOwnership>()},
#elif ROW_CASE_ResultConverterOfAnotherType
    {u"isStill", PropertyWithResult<&Clip::IsStill, &ValidateOut<unsigned int>>()},
#elif ROW_CASE_DefaultOfAnotherType
    {u"setDuration", Method<&Clip::SetDuration>(2.7)},
#elif ROW_CASE_SignedDefaultForUnsigned
    {u"setDuration", Method<&Clip::SetDuration>(0)},
#elif ROW_CASE_DefaultOnAnObject
    {u"attach", Method<&Clip::Attach>(ObjectPtr())},
#elif ROW_CASE_MoreDefaultsThanParameters
    {u"setDuration", Method<&Clip::SetDuration>(0u, 1u)},
#elif ROW_CASE_UnconvertedResult
    {u"size", Property<&Clip::Size>()},
#elif ROW_CASE_DerivedObjectResult
    {u"self", Method<&Clip::Self>()},
#elif ROW_CASE_UnconvertedParameter
    {u"seek", Method<&Clip::Seek>()},
#elif ROW_CASE_PropertyWithParameter
    {u"setDuration", Property<&Clip::SetDuration>()},
#elif ROW_CASE_MemberOfAnotherClass
    {u"play", Method<&Other::Play>()},
#else
#error "no such case"
#endif
};

Clip::Clip()
{
    RegisterRows(*this, kRows);
}

}  // namespace

// Keeps the case's table and constructor from being dropped before they are checked.
KVR::Engine::ScriptObject* MakeRowCase()
{
    return new Clip;
}
