/*
 * Answers for one video or audio track by finding it in the model when a call needs its data. Its
 * place is worked out from the owning sequence, and its items are handed out as views made by
 * ViewOfTrackItem. The audio interfaces are part of the class for every track, but Supports offers
 * them only while the entry is an existing audio track. Calls on a removed track give empty or
 * default values.
 */
#include <algorithm>

#include "mk/IComponentChain.h"
#include "mk/ITrackItem.h"
#include "mk/IAudioTrack.h"
#include "mk/IClipTrack.h"
#include "mk/IComponentOwner.h"
#include "mk/ITrack.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/MediaTypes.h"

namespace host::views {
namespace {

// A track; an audio track also answers as IAudioTrack and, for its mixer chain, IComponentOwner.
class TrackView : public CountedView<MK::ITrack, MK::IClipTrack, MK::IAudioTrack, MK::IComponentOwner> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::Track const* const track = Find();
        return track ? track->name : kelcore::UTF16String();
    }
    kelcore::utility::Guid GetMediaType() const override
    {
        model::Track const* const track = Find();
        return track ? model::MediaTypeOf(track->media) : kelcore::utility::Guid();
    }
    std::uint32_t GetIndex() const override
    {
        model::Track const* const track = Find();
        // The sequence is searched for only when the track was found; a null from either lookup
        // ends in the same test below.
        model::Sequence const* const sequence = track ? Model().FindSequence(track->sequence) : nullptr;
        if (!sequence)
            return 0;
        std::vector<EntryId> const& tracks = sequence->TracksOf(track->media);
        // The position counts only tracks of the same media: with audio tracks 7 and 9, track 9
        // has index 1 however many video tracks there are. If the sequence does not list the
        // track, find returns the end and the result is the list's size. A removed track gives 0,
        // the same number as a first track, so 0 alone does not show that the track exists.
        return static_cast<std::uint32_t>(std::find(tracks.begin(), tracks.end(), Entry()) - tracks.begin());
    }

    void GetTrackItems(
        MK::TrackItemList& items, std::int32_t includeGaps, std::int32_t includeTransitions) const override
    {
        model::Track const* const track = Find();
        if (!track)
            return;
        // Items are appended in the track's own order without clearing the caller's list. Ids that
        // have no item in the model are skipped, so the result can be shorter than the track's
        // list even with both flags set.
        for (EntryId id : track->items) {
            model::TrackItem const* const item = Model().FindItem(id);
            if (!item)
                continue;
            // The flags are integers and any value other than 0 means include. Only gaps and
            // transitions are filtered; clips and other kinds pass whatever the flags say.
            if (item->kind == MK::kTrackItemType_Gap && !includeGaps)
                continue;
            if (item->kind == MK::kTrackItemType_Transition && !includeTransitions)
                continue;
            items.push_back(ViewOfTrackItem(id));
        }
    }

    std::int32_t GetChannelType() const override
    {
        model::Track const* const track = Find();
        // A missing track is reported as stereo. The media is not checked here, so a video track
        // gives whatever its channelType field holds.
        return track ? track->channelType : model::kChannelStereo;
    }
    // A fixed rate, the same for every track and not read from the sequence or the project.
    kelmediatypes::FrameRate GetSampleRate() const override { return kelmediatypes::kFrameRate_Audio48000; }

    // Uses the track's id as the chain's owner, just as a track item uses its own, so one lookup
    // by owner serves both.
    MK::IComponentChainRef GetComponentChain() const override { return ViewOfComponentChain(Entry()); }

protected:
    bool Supports(kelcore::classref::InterfaceID const& id) const override
    {
        // The two ids that depend on the media are singled out, and the rest pass without a
        // lookup. A removed track therefore still answers as ITrack and IClipTrack, but no longer
        // as IAudioTrack or IComponentOwner.
        if (id != MK::IAudioTrack::kInterfaceID && id != MK::IComponentOwner::kInterfaceID)
            return true;
        model::Track const* const track = Find();
        return track && track->media == model::MediaKind::kAudio;
    }

private:
    model::Track const* Find() const { return Model().FindTrack(Entry()); }
};

}  // namespace

MK::ITrackRef ViewOfTrack(EntryId track)
{
    return MK::ITrackRef(new TrackView(track));
}

}  // namespace host::views
