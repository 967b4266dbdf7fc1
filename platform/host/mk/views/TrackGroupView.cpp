/*
 * Shows the tracks and render segments of one media type of a sequence through the host
 * interfaces. The view is addressed by the sequence's entry id and by an index that is the media
 * kind cast to a number. The track and segment calls look the sequence up again in the model, so
 * they follow edits, and once it is gone they give nothing instead of failing. Tracks go out as
 * new views made by ViewOfTrack, so two calls give two objects for the same track; EntryOf tells
 * whether they show the same entry.
 */
#include "mk/IClipTrack.h"
#include "mk/ITrack.h"
#include "mk/ITrackGroup.h"
#include "mk/IVideoTrackGroup.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/MediaTypes.h"

namespace host::views {
namespace {

// The tracks of one media type of a sequence; the index is the media kind. The video group also
// reports the render bar.
class TrackGroupView : public CountedView<MK::ITrackGroup, MK::IVideoTrackGroup> {
public:
    using CountedView::CountedView;

    // Comes from the index alone, without looking up the sequence, so it still answers when the
    // sequence has been removed.
    kelcore::utility::Guid GetMediaType() const override { return model::MediaTypeOf(Media()); }
    std::uint32_t GetTrackCount() const override { return static_cast<std::uint32_t>(Tracks().size()); }
    void GetTracks(MK::TrackList& tracks) const override
    {
        // Views are appended in the order of the sequence's list; what the caller already had in
        // the list stays there.
        for (EntryId track : Tracks())
            tracks.push_back(ViewOfTrack(track));
    }
    MK::ITrackRef GetTrackAt(std::uint32_t index) const override
    {
        // One list serves both the range check and the access, so the index is tested against the
        // very vector it reads. An index equal to the size, or any index when the sequence is
        // gone, gives an empty reference.
        std::vector<EntryId> const tracks = Tracks();
        return index < tracks.size() ? ViewOfTrack(tracks[index]) : MK::ITrackRef();
    }
    MK::IClipTrackRef GetClipTrack(std::uint32_t index) const override
    {
        // Asks the view from GetTrackAt for its other interface. TrackView supports IClipTrack for
        // video and audio tracks alike, so a track in range answers here whatever its media.
        return kelcore::classref::QueryInterfaceRef<MK::IClipTrack>(GetTrackAt(index));
    }

    void GetRenderSegments(
        kelmediatypes::TickTime start, kelmediatypes::TickTime end, MK::RenderSegmentList& segments) const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        if (!sequence)
            return;
        // Both comparisons are strict, so a segment that only touches the range is left out: for
        // the range 100 to 200, a segment from 0 to 100 fails 100 > 100, while one from 50 to 101
        // passes. A passing segment is reported with its full start and end, not cut to the range.
        // The media kind is not checked here; Supports keeps the video interface from audio
        // groups.
        for (model::RenderSegment const& segment : sequence->renderSegments)
            if (segment.start < end.GetTicks() && segment.end > start.GetTicks())
                segments.push_back({segment.start, segment.end, segment.kind, segment.rendered});
    }

protected:
    bool Supports(kelcore::classref::InterfaceID const& id) const override
    {
        // Only the video interface depends on the media kind; for other ids this places no limit.
        return id != MK::IVideoTrackGroup::kInterfaceID || Media() == model::MediaKind::kVideo;
    }

private:
    // Undoes the cast in ViewOfTrackGroup, so the index must be a valid MediaKind value.
    model::MediaKind Media() const { return static_cast<model::MediaKind>(Index()); }
    std::vector<EntryId> Tracks() const
    {
        // Returned by value, so callers walk a list of their own, and a missing sequence can be
        // given as an empty one.
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        return sequence ? sequence->TracksOf(Media()) : std::vector<EntryId>();
    }
};

}  // namespace

MK::ITrackGroupRef ViewOfTrackGroup(EntryId sequence, model::MediaKind media)
{
    // The order of the arguments matters: the sequence becomes Entry() and the media kind becomes
    // Index(), which Media() turns back.
    return MK::ITrackGroupRef(new TrackGroupView(sequence, static_cast<std::size_t>(media)));
}

}  // namespace host::views
