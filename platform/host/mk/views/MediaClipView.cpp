/*
 * Stands for either the video or the audio part of a master clip. One class carries both
 * interfaces, and the media kind stored as the view's index decides in Supports which of them a
 * client may have.
 */
#include "mk/IAudioClip.h"
#include "mk/IVideoClip.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// The video or the audio of a master clip (the index is the media kind).
class MediaClipView : public CountedView<MK::IVideoClip, MK::IAudioClip> {
public:
    using CountedView::CountedView;

    void GetFrameRect(std::int32_t (&rect)[4]) const override
    {
        model::MasterClip const* const clip = Model().FindMasterClip(Entry());
        // Only the clip's video is looked at, not the view's kind; without video the rectangle is
        // all zeros.
        bool const video = clip && clip->video;
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = video ? static_cast<std::int32_t>(clip->video->width) : 0;
        rect[3] = video ? static_cast<std::int32_t>(clip->video->height) : 0;
    }

protected:
    bool Supports(kelcore::classref::InterfaceID const& id) const override
    {
        model::MasterClip const* const clip = Model().FindMasterClip(Entry());
        if (!clip)
            return false;
        // Undoes the cast made in ViewOfMediaClip. Ids other than the video one get the audio
        // answer, so a video view refuses them even when the clip has audio.
        bool const video = static_cast<model::MediaKind>(Index()) == model::MediaKind::kVideo;
        if (id == MK::IVideoClip::kInterfaceID)
            return video && clip->video.has_value();
        return !video && clip->audioFrameDuration.has_value();
    }
};

}  // namespace

kelcore::classref::InterfaceRef<kelcore::classref::Unknown> ViewOfMediaClip(EntryId masterClip, model::MediaKind media)
{
    // The result is returned as Unknown because the caller has yet to ask for the interface that
    // fits the kind.
    MediaClipView* const view = new MediaClipView(masterClip, static_cast<std::size_t>(media));
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(view->GetUnknown());
}

}  // namespace host::views
