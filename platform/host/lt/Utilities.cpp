/*
 * Looks up the master clip behind a clip reference in the host model and turns its stored frame
 * duration into a rate, with kFrameRate_Zero when there is none.
 */
#include "lt/Utilities.h"

#include "mk/IAudioClip.h"
#include "mk/IVideoClip.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT::Utilities {

kelmediatypes::FrameRate GetVideoClipFrameRate(MK::IVideoClipRef const& clip)
{
    host::model::MasterClip const* const master
        = host::model::HostModel::Instance().FindMasterClip(host::views::EntryOf(clip));
    return master && master->video ? kelmediatypes::FrameRate(master->video->frameDuration)
                                   : kelmediatypes::kFrameRate_Zero;
}

kelmediatypes::FrameRate GetAudioClipFrameRate(MK::IAudioClipRef const& clip)
{
    host::model::MasterClip const* const master
        = host::model::HostModel::Instance().FindMasterClip(host::views::EntryOf(clip));
    // The duration is optional: the null test on master comes first, then the test for a value,
    // and only then is it dereferenced.
    return master && master->audioFrameDuration ? kelmediatypes::FrameRate(*master->audioFrameDuration)
                                                : kelmediatypes::kFrameRate_Zero;
}

}  // namespace LT::Utilities
