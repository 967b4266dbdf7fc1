/*
 * Lets scripts read the display name of a video transition module, which is handed over after
 * construction and can be replaced later.
 */
#include "DOM/component/VideoTransitionObject.h"

#include "DOM/MemberRows.h"

namespace KVR::DOM {

namespace {

MemberRow<VideoTransitionObject> const kRows[] = {
    {u"name", Property<&VideoTransitionObject::GetName>()},
};

}  // namespace

VideoTransitionObject::VideoTransitionObject()
{
    RegisterRows(*this, kRows);
}

VideoTransitionObject::~VideoTransitionObject()
{
    mTransitionModule.Reset();
}

void VideoTransitionObject::SetTransition(kelcore::classref::InterfaceRef<NR::IVideoTransitionModule> const& module)
{
    mTransitionModule = module;
}

kelcore::UTF16String VideoTransitionObject::GetName() const
{
    // The test is needed because a new object holds no module, and scripts may read the name
    // before one is set.
    return mTransitionModule ? mTransitionModule->GetDisplayName() : kelcore::UTF16String();
}

}  // namespace KVR::DOM
