/*
 * Keeps a track's item list whole after edits: clips must not overlap, and gap items fill the
 * holes before and between them. SettleTrack checks the spans first, then compares the gaps it
 * finds with the holes HolesOf computes, and writes only when something differs. EraseItems takes
 * items out of tracks, selections and tables but leaves holes behind, so a caller that wants gaps
 * again has to settle the tracks afterwards. Both read through const references, since mutable
 * access to an entry counts as a change for the undo step.
 */
#include "model/TrackLayout.h"

#include "model/ItemLinks.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/MediaTypes.h"

namespace host::model {
namespace {

struct Span {
    std::int64_t start;
    std::int64_t end;
};

// The holes before and between the items that take room, in time order.
std::vector<Span> HolesOf(ProjectState const& state, Track const& track, bool& overlapping)
{
    // Transitions and gaps are left out, so a transition lying over a cut does not count as an
    // overlap.
    std::vector<Span> taken;
    for (EntryId id : track.items) {
        TrackItem const& item = state.items.at(id);
        if (TakesRoom(item))
            taken.push_back({item.start, item.end});
    }
    std::sort(taken.begin(), taken.end(), [](Span const& a, Span const& b) { return a.start < b.start; });
    std::vector<Span> holes;
    // The cursor is the end of the stretch covered so far. With clips 10-20 and 30-40 the holes
    // are 0-10 and 20-30; nothing is added after 40, so a track has no trailing gap, and an empty
    // track has none at all.
    std::int64_t cursor = 0;
    overlapping = false;
    for (Span const& span : taken) {
        if (span.start < cursor)
            overlapping = true;
        else if (span.start > cursor)
            holes.push_back({cursor, span.start});
        // A clip inside a longer one must not pull the cursor back: after 0-100 and 10-20 it stays
        // at 100.
        cursor = std::max(cursor, span.end);
    }
    return holes;
}

}  // namespace

bool TakesRoom(TrackItem const& item)
{
    return item.kind != MK::kTrackItemType_Gap && item.kind != MK::kTrackItemType_Transition;
}

std::vector<EntryId> TracksOf(ProjectState const& state, EntryId sequence)
{
    auto const found = state.sequences.find(sequence);
    if (found == state.sequences.end())
        return {};
    std::vector<EntryId> tracks = found->second.videoTracks;
    tracks.insert(tracks.end(), found->second.audioTracks.begin(), found->second.audioTracks.end());
    return tracks;
}

EntryId SequenceOfItem(ProjectState const& state, EntryId item)
{
    auto const found = state.items.find(item);
    if (found == state.items.end())
        return kNoEntry;
    auto const track = state.tracks.find(found->second.track);
    return track == state.tracks.end() ? kNoEntry : track->second.sequence;
}

bool SettleTrack(HostModel& model, ProjectState& state, EntryId trackId)
{
    ProjectState const& reading = std::as_const(state);
    Track const& current = reading.tracks.at(trackId);
    // Transitions are checked here too, though they take no room. A gap with a bad span is no
    // reason to refuse: it matches no hole and is dropped below.
    for (EntryId id : current.items) {
        TrackItem const& item = reading.items.at(id);
        if (item.kind != MK::kTrackItemType_Gap && (item.start < 0 || item.end <= item.start))
            return false;
    }
    bool overlapping = false;
    std::vector<Span> holes = HolesOf(reading, current, overlapping);
    if (overlapping)
        return false;

    // filled[i] tells that hole i already has its gap, so a second gap with the same span turns
    // stale.
    std::vector<bool> filled(holes.size(), false);
    std::vector<EntryId> kept;
    std::vector<EntryId> stale;
    for (EntryId id : current.items) {
        TrackItem const& item = reading.items.at(id);
        if (item.kind != MK::kTrackItemType_Gap) {
            kept.push_back(id);
            continue;
        }
        // The holes are in time order and apart, so each gap is looked up, not searched for:
        // a track of many gaps would otherwise make every edit of it quadratic.
        auto const hole = std::lower_bound(holes.begin(), holes.end(), item.start,
            [](Span const& span, std::int64_t start) { return span.start < start; });
        std::size_t const at = static_cast<std::size_t>(hole - holes.begin());
        // Both ends must match. With holes 0-10 and 20-30, a gap 20-30 finds index 1 and stays; a
        // gap 20-25 finds it too but goes, and the hole gets a new gap.
        if (hole != holes.end() && hole->start == item.start && hole->end == item.end && !filled[at]) {
            filled[at] = true;
            kept.push_back(id);
        } else {
            stale.push_back(id);
        }
    }
    // With nothing to drop, add or reorder, return before any mutable access, so a settled track
    // adds nothing to the undo step.
    if (stale.empty() && std::all_of(filled.begin(), filled.end(), [](bool f) { return f; })
        && std::is_sorted(kept.begin(), kept.end(), [&reading](EntryId a, EntryId b) {
               TrackItem const& first = reading.items.at(a);
               TrackItem const& second = reading.items.at(b);
               return first.start < second.start || (first.start == second.start && first.end < second.end);
           }))
        return true;

    Track& track = state.tracks.at(trackId);
    if (!stale.empty()) {
        // A gap that goes is no longer selected either.
        std::vector<EntryId> const& selected = reading.sequences.at(track.sequence).selection;
        if (std::any_of(stale.begin(), stale.end(), [&selected](EntryId id) {
                return std::find(selected.begin(), selected.end(), id) != selected.end();
            })) {
            std::vector<EntryId>& selection = state.sequences.at(track.sequence).selection;
            for (EntryId id : stale)
                selection.erase(std::remove(selection.begin(), selection.end(), id), selection.end());
        }
    }
    for (EntryId id : stale)
        state.items.erase(id);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        if (filled[i])
            continue;
        TrackItem gap;
        gap.id = model.NewId();
        gap.track = trackId;
        gap.kind = MK::kTrackItemType_Gap;
        gap.start = holes[i].start;
        gap.end = holes[i].end;
        gap.mediaType = MediaTypeOf(track.media);
        state.items.emplace(gap.id, gap);
        kept.push_back(gap.id);
    }
    // New gaps were appended behind the older items, so the list needs sorting to be in time order
    // again.
    track.items = std::move(kept);
    SortTrackItems(state, track);
    return true;
}

void EraseItems(ProjectState& state, std::vector<EntryId> const& items)
{
    // One pass over each track and selection touched, whatever the number of items: erasing
    // them one by one from those lists would make removing many items quadratic.
    ProjectState const& reading = state;
    std::unordered_set<EntryId> gone;
    std::set<EntryId> tracks;
    for (EntryId id : items) {
        auto const found = reading.items.find(id);
        if (found == reading.items.cend())
            continue;
        UnlinkItem(state, id);  // a partner left behind is a clip of its own
        gone.insert(id);
        tracks.insert(found->second.track);
    }
    if (gone.empty())
        return;
    auto const isGone = [&gone](EntryId id) { return gone.count(id) != 0; };
    // A set, so that a sequence with several touched tracks has its selection scanned once.
    std::set<EntryId> sequences;
    for (EntryId id : tracks) {
        std::vector<EntryId>& list = state.tracks.at(id).items;
        list.erase(std::remove_if(list.begin(), list.end(), isGone), list.end());
        sequences.insert(reading.tracks.at(id).sequence);
    }
    for (EntryId id : sequences) {
        std::vector<EntryId> const& selected = reading.sequences.at(id).selection;
        // Only a selection that loses an item is changed (and so kept by an undo step).
        if (std::any_of(selected.begin(), selected.end(), isGone)) {
            std::vector<EntryId>& selection = state.sequences.at(id).selection;
            selection.erase(std::remove_if(selection.begin(), selection.end(), isGone), selection.end());
        }
    }
    // The components are erased before their item, because the list of them is read from the item
    // itself.
    for (EntryId id : gone) {
        for (EntryId component : reading.items.at(id).components)
            state.components.erase(component);
        state.items.erase(id);
    }
}

}  // namespace host::model
