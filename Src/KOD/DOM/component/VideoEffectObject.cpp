/*
 * Lets scripts read the display name of a video filter module, which is set after construction.
 */
#include "DOM/component/VideoEffectObject.h"

#include "DOM/MemberRows.h"

namespace KVR::DOM {

namespace {

MemberRow<VideoEffectObject> const kRows[] = {
    {u"name", Property<&VideoEffectObject::GetName>()},
};

}  // namespace

VideoEffectObject::VideoEffectObject()
{
    RegisterRows(*this, kRows);
}

VideoEffectObject::~VideoEffectObject()
{
    mFilterModule.Reset();
}

void VideoEffectObject::SetFilter(kelcore::classref::InterfaceRef<NR::IFilterModule> const& module)
{
    // Replaces the module held before; a null reference makes the name empty again.
    mFilterModule = module;
}

kelcore::UTF16String VideoEffectObject::GetName() const
{
    return mFilterModule ? mFilterModule->GetDisplayName() : kelcore::UTF16String();
}

}  // namespace KVR::DOM
