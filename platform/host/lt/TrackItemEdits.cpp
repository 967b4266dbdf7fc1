/*
 * Changes the timing of selected clips: slip, slide, roll, move and trim. Each passes
 * edit::EditClips a callback that runs for one clip at a time and answers false to refuse, and
 * adds any neighbour it alters to the changed set. Timeline times shift by the given ticks, while
 * the media start shifts by those ticks scaled with the clip's speed, so whenever a head moves,
 * MoveHead keeps the remaining picture and sound in place.
 */
#include "lt/TrackItemEdits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "lt/EditSupport.h"
#include "mk/IMasterClip.h"
#include "mk/ITrackItem.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "model/TrackLayout.h"

namespace LT::SequenceActions {
namespace {

using host::model::EntryId;
using host::model::ProjectState;
using host::model::TrackItem;
using LT::edit::Shift;

// Any other edge value makes rolling and trimming refuse.
constexpr std::int32_t kStartEdge = 0;
constexpr std::int32_t kEndEdge = 1;

std::string Ticks(kelmediatypes::TickTime const& time)
{
    return std::to_string(time.GetTicks());
}

// Media ticks for timeline ticks at the clip's speed, or false when they do not fit.
bool MediaTicks(TrackItem const& item, std::int64_t ticks, std::int64_t& media)
{
    // 100 timeline ticks at speed 1.5 are 150 media ticks. Truncation goes toward zero, so -5
    // ticks at speed 0.5 become -2.
    double const scaled = std::trunc(static_cast<double>(ticks) * item.speed);
    // The bound lies just under 2^63, which keeps the cast below defined; the negated form also
    // refuses NaN.
    if (!(std::fabs(scaled) < 9.2e18))
        return false;
    media = static_cast<std::int64_t>(scaled);
    return true;
}

// Moves the item's start by the offset, the media with it, as trimming its head does.
bool MoveHead(TrackItem& item, std::int64_t offset)
{
    std::int64_t media = 0;
    // The end stays, so the clip becomes shorter or longer. A failure in the last shift leaves the
    // start already moved, so callers must return the false.
    return MediaTicks(item, offset, media) && Shift(item.start, offset) && Shift(item.mediaIn, media);
}

}  // namespace

bool SlipItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    kelmediatypes::TickTime const& offset, bool flag)
{
    std::int64_t const ticks = offset.GetTicks();
    return edit::EditClips("LT::SequenceActions::SlipItems", sequence, selection, {Ticks(offset), edit::Flags({flag})},
        [ticks](ProjectState& state, EntryId id, std::set<EntryId>&) {
            TrackItem& item = state.items.at(id);
            std::int64_t media = 0;
            // Start and end stay, so the clip shows other media in the same place: an offset of 10
            // at speed 2 advances the media start by 20.
            return MediaTicks(item, ticks, media) && Shift(item.mediaIn, media);
        });
}

bool SlideItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    kelmediatypes::TickTime const& offset, bool flag)
{
    std::int64_t const ticks = offset.GetTicks();
    return edit::EditClips("LT::SequenceActions::SlideItems", sequence, selection, {Ticks(offset), edit::Flags({flag})},
        [ticks](ProjectState& state, EntryId id, std::set<EntryId>& changed) {
            // Both neighbours are looked up before the clip moves, while its old position still
            // tells which they are.
            EntryId const before = edit::Neighbour(std::as_const(state), id, true);
            EntryId const after = edit::Neighbour(std::as_const(state), id, false);
            TrackItem& item = state.items.at(id);
            // With clips at 0-10, 10-20 and 20-30 at speed 1, sliding the middle one by 3 gives
            // 0-13, 13-23 and 23-30. Its own media start is untouched; the following clip's
            // advances by 3.
            if (!Shift(item.start, ticks) || !Shift(item.end, ticks))
                return false;
            if (before != host::model::kNoEntry) {
                changed.insert(before);
                if (!Shift(state.items.at(before).end, ticks))
                    return false;
            }
            if (after != host::model::kNoEntry) {
                changed.insert(after);
                if (!MoveHead(state.items.at(after), ticks))
                    return false;
            }
            return true;
        });
}

bool RollItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, std::int32_t edge,
    kelmediatypes::TickTime const& offset, bool flag)
{
    std::int64_t const ticks = offset.GetTicks();
    return edit::EditClips("LT::SequenceActions::RollItems", sequence, selection,
        {std::to_string(edge), Ticks(offset), edit::Flags({flag})},
        [edge, ticks](ProjectState& state, EntryId id, std::set<EntryId>& changed) {
            if (edge != kStartEdge && edge != kEndEdge)
                return false;
            EntryId const neighbour = edit::Neighbour(std::as_const(state), id, edge == kStartEdge);
            if (neighbour != host::model::kNoEntry)
                changed.insert(neighbour);
            // Whichever clip has its start at the cut needs its media moved, the other only its
            // end. Rolling the end of 0-20 by 5 against 20-40 gives 0-25 and 25-40. Without a
            // neighbour only the selected clip changes.
            if (edge == kStartEdge)
                return MoveHead(state.items.at(id), ticks)
                    && (neighbour == host::model::kNoEntry || Shift(state.items.at(neighbour).end, ticks));
            return Shift(state.items.at(id).end, ticks)
                && (neighbour == host::model::kNoEntry || MoveHead(state.items.at(neighbour), ticks));
        });
}

bool MoveItems(MK::ISequenceRef const& sequence, MK::ISequenceRef const& target,
    MK::ITrackItemSelectionRef const& selection, kelmediatypes::TickTime const& offset, std::int64_t videoTrackOffset,
    std::int64_t audioTrackOffset, bool flag1, bool flag2, bool flag3, bool flag4, bool flag5, bool flag6, bool flag7,
    MK::ICompoundActionRef const&)
{
    std::int64_t const ticks = offset.GetTicks();
    EntryId const targetEntry = host::views::EntryOf(target);
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    return edit::EditClips("LT::SequenceActions::MoveItems", sequence, selection,
        {edit::DescribeEntry(targetEntry), Ticks(offset), std::to_string(videoTrackOffset),
            std::to_string(audioTrackOffset), edit::Flags({flag1, flag2, flag3, flag4, flag5, flag6, flag7})},
        [&](ProjectState& state, EntryId id, std::set<EntryId>&) {
            // Clips move only within their own sequence; a different target is refused.
            if (targetEntry != sequenceEntry)
                return false;
            TrackItem& item = state.items.at(id);
            if (!Shift(item.start, ticks) || !Shift(item.end, ticks))
                return false;
            host::model::Track const& from = std::as_const(state).tracks.at(item.track);
            std::vector<EntryId> const& tracks = std::as_const(state).sequences.at(sequenceEntry).TracksOf(from.media);
            // Every kind of track other than video uses the audio offset, and tracks are counted
            // within their own kind.
            std::int64_t const trackOffset
                = from.media == host::model::MediaKind::kVideo ? videoTrackOffset : audioTrackOffset;
            if (trackOffset == 0)
                return true;
            auto const index = std::find(tracks.begin(), tracks.end(), from.id) - tracks.begin();
            // With three tracks and the clip on index 1, offsets from -1 to 1 pass. Comparing
            // against the index, not adding first, keeps an extreme offset from overflowing.
            if (trackOffset < -index || trackOffset >= static_cast<std::int64_t>(tracks.size()) - index)
                return false;
            EntryId const to = tracks[static_cast<std::size_t>(index + trackOffset)];
            std::vector<EntryId>& old = state.tracks.at(from.id).items;
            // The old list, the new list and the item's own track id must agree, so all three
            // change together.
            old.erase(std::remove(old.begin(), old.end(), id), old.end());
            state.tracks.at(to).items.push_back(id);
            item.track = to;
            return true;
        });
}

bool TrimItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, std::int32_t edge,
    kelmediatypes::TickTime const& ticks, bool flag1, bool flag2, bool stretch, bool flag4, bool flag5, bool flag6,
    MK::ICompoundActionRef const&)
{
    std::int64_t const by = ticks.GetTicks();
    return edit::EditClips("LT::SequenceActions::TrimItems", sequence, selection,
        {std::to_string(edge), Ticks(ticks), edit::Flags({flag1, flag2, stretch, flag4, flag5, flag6})},
        [edge, by, stretch](ProjectState& state, EntryId id, std::set<EntryId>&) {
            if (edge != kStartEdge && edge != kEndEdge)
                return false;
            TrackItem& item = state.items.at(id);
            // Taken before the trim, because the stretch below needs the old length.
            double const before = static_cast<double>(item.end - item.start);
            // A stretched start leaves the media start alone, since the speed makes up for the new
            // length; a plain trim of the head moves the media along with it.
            bool const moved
                = edge == kStartEdge ? (stretch ? Shift(item.start, by) : MoveHead(item, by)) : Shift(item.end, by);
            // A start moved far before 0 leaves a length no tick count holds.
            std::int64_t length = 0;
            // Refusing a length of zero or less also keeps the division below from dividing by
            // zero.
            if (!moved || __builtin_sub_overflow(item.end, item.start, &length) || length <= 0)
                return false;
            if (stretch)
                item.speed = item.speed * before / static_cast<double>(length);
            return true;
        });
}

}  // namespace LT::SequenceActions
