/*
 * Creates the video story object once the host has the feature enabled, then keeps returning it.
 */
#include "DOM/project/ProjectObject.h"
#include "tvn/Application.h"

namespace KVR::DOM {

ObjectPtr ProjectObject::GetVideoStory()
{
    if (!mVideoStory && TVN::Application::Instance().IsVideoStoryEnabled())
        mVideoStory.reset(new VideoStoryObject);
    return mVideoStory;
}

}  // namespace KVR::DOM
