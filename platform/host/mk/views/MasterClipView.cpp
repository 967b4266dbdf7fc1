/*
 * Shows a master clip: its name, its media and its video and audio parts. Everything is read from
 * the model by the clip's entry id at the time of the call, so a clip that is gone has an empty
 * name, no media and no parts.
 */
#include "mk/IMedia.h"
#include "mk/IMasterClip.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/MediaTypes.h"

namespace host::views {
namespace {

class MasterClipView : public CountedView<MK::IMasterClip> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::MasterClip const* const clip = Model().FindMasterClip(Entry());
        return clip ? clip->name : kelcore::UTF16String();
    }
    std::uint32_t GetMediaCount() const override
    {
        model::MasterClip const* const clip = Model().FindMasterClip(Entry());
        return clip ? static_cast<std::uint32_t>(clip->media.size()) : 0;
    }
    MK::IMediaRef GetMediaAt(std::uint32_t index) const override
    {
        // GetMediaCount is 0 for a missing clip, so this one test covers that case too; with two
        // media, 0 and 1 give a view and 2 an empty reference.
        return index < GetMediaCount() ? ViewOfMedia(Entry(), index) : MK::IMediaRef();
    }
    bool HasMedia(kelcore::utility::Guid const& mediaType) const override
    {
        model::MasterClip const* const clip = Model().FindMasterClip(Entry());
        if (!clip)
            return false;
        if (mediaType == model::kVideoMediaType)
            return clip->video.has_value();
        if (mediaType == model::kAudioMediaType)
            return clip->audioFrameDuration.has_value();
        // A media type other than video or audio counts as absent.
        return false;
    }
    kelcore::classref::InterfaceRef<kelcore::classref::Unknown> GetClip(
        kelcore::utility::Guid const& mediaType, std::uint32_t index) const override
    {
        // There is at most one clip for each media type, so only index 0 can succeed. HasMedia
        // also rules out unknown types, which is why the choice below may take anything but video
        // as audio.
        if (index != 0 || !HasMedia(mediaType))
            return {};
        return ViewOfMediaClip(
            Entry(), mediaType == model::kVideoMediaType ? model::MediaKind::kVideo : model::MediaKind::kAudio);
    }
};

}  // namespace

MK::IMasterClipRef ViewOfMasterClip(EntryId masterClip)
{
    return MK::IMasterClipRef(new MasterClipView(masterClip));
}

}  // namespace host::views
