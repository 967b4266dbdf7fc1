#include <string>
#include <vector>

#include "DOM/MemberRows.h"
#include "KodFixture.h"
#include "kelcore/utility/StringConversion.h"

namespace kodtest {
namespace {

using KVR::DOM::kMethod;
using KVR::DOM::kProperty;
using KVR::DOM::Method;
using KVR::DOM::MethodWithResult;
using KVR::DOM::ObjectPtr;
using KVR::DOM::Property;
using KVR::DOM::PropertyWithResult;
using KVR::DOM::Required;
using KVR::Engine::ScriptItem;

// An object whose rows read their converters off the members' declarations.
class RowTarget : public KVR::Engine::ScriptObject {
public:
    RowTarget();

    bool IsStill() const { return true; }
    double Scale(double by) { return by * 2; }
    unsigned int Frames(unsigned int frame) const { return frame; }
    kelcore::UTF16String Describe(kelcore::UTF16String const& name, double at, bool flag, unsigned int count) const
    {
        return name
            + kelcore::utility::UTF8to16(
                "|" + Number(at) + "|" + (flag ? "true" : "false") + "|" + std::to_string(count));
    }
    // A new object on every call, which nothing native keeps.
    ObjectPtr Fresh() const { return ObjectPtr(new RowTarget); }
    ObjectPtr Twin(unsigned int) const { return ObjectPtr(new RowTarget); }

private:
    static std::string Number(double value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
};

using Row = KVR::DOM::MemberRow<RowTarget>;

Row const kRows[] = {
    {u"isStill", Property<&RowTarget::IsStill>()},
    {u"scale", Method<&RowTarget::Scale>()},
    {u"frames", Method<&RowTarget::Frames>(0u)},
    {u"describe", Method<&RowTarget::Describe>(Required, 0.5, Required, 7u)},
    {u"fresh", PropertyWithResult<&RowTarget::Fresh, &KVR::Engine::ValidateOut_TransferOwnership>()},
    {u"twin", MethodWithResult<&RowTarget::Twin, &KVR::Engine::ValidateOut_TransferOwnership>()},
};

RowTarget::RowTarget()
{
    KVR::DOM::RegisterRows(*this, kRows);
}

class MemberRowsTest : public KodTest {
protected:
    void SetUp() override
    {
        KodTest::SetUp();
        target.reset(new RowTarget);
        Publish("t", target.get());
    }
    void TearDown() override
    {
        target.reset();
        KodTest::TearDown();
    }

    boost::intrusive_ptr<RowTarget> target;
};

TEST_F(MemberRowsTest, RowsAreRegisteredInTableOrderWithTheirKinds)
{
    KVR::Engine::ScriptItemMap const& map = target->GetLiveObj()->GetItemMap();
    std::uint32_t id = KVR::Engine::ScriptItemMap::kIdsStartAfter;
    for (Row const& row : kRows) {
        ScriptItem const* const item = map.ItemFor(static_cast<int>(++id));
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->Name(), kelcore::UTF16String(row.Name()));
        EXPECT_EQ(item->GetProperties(), static_cast<std::uint32_t>(row.Kind()));
    }
    EXPECT_EQ(map.ItemFor(static_cast<int>(id + 1)), nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(kRows[0].Kind()), ScriptItem::kReadOnlyProperty);
    EXPECT_EQ(static_cast<std::uint32_t>(kRows[1].Kind()), ScriptItem::kMethod);
}

// What scripts see is what the members declare: a bool is a boolean, a double keeps its
// fraction, defaults stand where the row gives them and nowhere else.
TEST_F(MemberRowsTest, ScriptsGetTheDeclaredTypesAndTheRowsDefaults)
{
    struct Case {
        char const* script;
        std::string expected;
    };
    Case const cases[] = {
        {"t.isStill === true", "true"},
        {"t.scale(2.7)", "5.4"},
        {"t.scale(true)", kBadArguments},
        {"t.scale()", kBadArguments},
        {"t.frames()", "0"},
        {"t.frames(-1)", "4294967295"},
        {"t.describe('a', 1.5, false, 3)", "a|1.5|false|3"},
        {"t.describe('a', 1.5, true)", "a|1.5|true|7"},
        {"t.describe('a')", kBadArguments},  // the third has no default, so the second's is never reached
        {"t.describe('a', 1.5, true, 3, 'ignored')", "a|1.5|true|3"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(c.script), c.expected) << c.script;
}

// The named converter gives the script the object's lifetime: each read is a new live object
// that works after the native side let it go.
TEST_F(MemberRowsTest, ANamedResultConverterIsUsed)
{
    EXPECT_EQ(
        Eval("var f = t.fresh; var g = t.twin(1); [f === t.fresh, f.isStill, g.scale(1)].join()"), "false,true,2");
}

}  // namespace
}  // namespace kodtest
