/*
 * Selects, copies, removes, pastes and cuts items on a sequence's tracks. An item is stored in the
 * state's item table, while its track's list and the sequence's selection hold its id, so an edit
 * has to keep these in step. SplitItem and ClearRange are the building blocks: they cut and erase
 * but leave gaps alone, and removing and pasting finish by settling the tracks. Cut or pasted
 * copies get new ids for themselves and their components, and LinkCopies then links them from the
 * old links collected on the way.
 */
#include "model/TimelineEdits.h"

#include "model/ItemLinks.h"
#include "model/ParameterTypes.h"
#include "model/TrackLayout.h"
#include "model/TransitionCuts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace host::model {
namespace {

// 2^63: the first media time a tick count cannot hold.
constexpr double kTickLimit = 9223372036854775808.0;

// Transitions count as selectable here, although copying leaves them out.
bool Selectable(TrackItem const& item)
{
    return item.kind != MK::kTrackItemType_Gap;
}

// Copies of the components for a new owner, added to the project; their ids in order.
std::vector<EntryId> AddComponents(
    HostModel& model, ProjectState& state, std::vector<Component> components, EntryId owner)
{
    std::vector<EntryId> ids;
    for (Component& component : components) {
        component.id = model.NewId();
        component.owner = owner;
        // The cast keeps the low 32 bits of the new entry id.
        component.componentId = static_cast<std::uint32_t>(component.id);
        ids.push_back(component.id);
        state.components.emplace(component.id, std::move(component));
    }
    return ids;
}

// The components are copied, so a caller can change them without touching the item's own. An id
// with no component makes at() throw.
std::vector<Component> ComponentsOf(ProjectState const& state, TrackItem const& item)
{
    std::vector<Component> components;
    for (EntryId id : item.components)
        components.push_back(state.components.at(id));
    return components;
}

void Erase(std::vector<EntryId>& list, EntryId id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Every track filled with gaps where it has holes; false when one holds overlapping items.
bool SettleTracks(HostModel& model, ProjectState& state, std::vector<EntryId> const& tracks)
{
    // Stops at the first track that fails, with the tracks before it already settled.
    for (EntryId track : tracks)
        if (!SettleTrack(model, state, track))
            return false;
    return true;
}

// The right-hand piece's components: its keyframes keep their place in the media, so they move
// back by the cut's offset into the item, and one at its start holds the value there was at the cut.
std::vector<Component> ComponentsFrom(ProjectState const& state, TrackItem const& item, std::int64_t offset)
{
    // With keyframes at 0, 40 and 100 and a cut at offset 60, the result has one at 0 with the
    // value at 60 and one at 40, which was at 100. The binary search relies on keyframes being in
    // time order.
    std::vector<Component> components = ComponentsOf(state, item);
    for (Component& component : components)
        for (Parameter& parameter : component.params) {
            // A parameter without keyframes is carried over as it is.
            if (parameter.keyframes.empty())
                continue;
            std::vector<Keyframe> kept;
            auto const later = std::lower_bound(parameter.keyframes.begin(), parameter.keyframes.end(), offset,
                [](Keyframe const& key, std::int64_t ticks) { return key.ticks < ticks; });
            // A keyframe exactly at the cut moves to 0 by itself, so none is made for it.
            if (later == parameter.keyframes.end() || later->ticks != offset) {
                // The new keyframe takes the interpolation of the one before the cut, as it
                // continues that stretch. When all keyframes lie after the cut, the first one's is
                // used; the list is not empty here, so there is one.
                Interpolation const carried
                    = later == parameter.keyframes.begin() ? later->interpolation : std::prev(later)->interpolation;
                kept.push_back({0, ValueAt(parameter, offset), carried});
            }
            for (auto key = later; key != parameter.keyframes.end(); ++key)
                kept.push_back({key->ticks - offset, key->value, key->interpolation});
            parameter.keyframes = std::move(kept);
        }
    return components;
}

// Cuts the clip at the time into two when the time lies inside it; the right-hand piece, or
// kNoEntry when it did not cut. The right-hand piece goes on playing the media where the left one
// stops, and has no link (see LinkCopies). Gaps and transitions are not cut.
EntryId SplitItem(HostModel& model, ProjectState& state, EntryId id, std::int64_t at)
{
    TrackItem const& left = std::as_const(state).items.at(id);
    // The time must lie strictly inside, as a cut on an edge would leave a piece of no length.
    if (!TakesRoom(left) || !(left.start < at && at < left.end))
        return kNoEntry;
    std::int64_t const offset = at - left.start;
    // Timeline ticks become media ticks through the speed, with fractions dropped: a cut 51 ticks
    // in at speed 0.5 moves the in-point on by 25.
    double const media = std::trunc(static_cast<double>(offset) * left.speed);
    std::int64_t mediaIn = 0;
    // Converting a double too large for the integer type is undefined, so the limit is tested
    // before the cast; the negated form turns away NaN too. This comes before any change, so a
    // refused cut leaves the state as it was.
    if (!(media < kTickLimit) || __builtin_add_overflow(left.mediaIn, static_cast<std::int64_t>(media), &mediaIn))
        return kNoEntry;
    // Copied while the left piece still has its full length, so the right piece keeps the original
    // end.
    TrackItem right = left;
    right.id = model.NewId();
    right.link = kNoEntry;
    right.start = at;
    right.mediaIn = mediaIn;
    right.components = AddComponents(model, state, ComponentsFrom(state, left, offset), right.id);
    state.items.at(id).end = at;
    Track& track = state.tracks.at(right.track);
    // The list is not sorted here; inserting straight after the left piece is what puts the new
    // one in its place.
    track.items.insert(std::find(track.items.begin(), track.items.end(), id) + 1, right.id);
    std::vector<EntryId>& selection = state.sequences.at(track.sequence).selection;
    // Cutting a selected clip leaves both pieces selected, side by side in the selection.
    if (auto const selected = std::find(selection.begin(), selection.end(), id); selected != selection.end())
        selection.insert(selected + 1, right.id);
    // Read before the item is moved into the table.
    EntryId const made = right.id;
    state.items.emplace(right.id, std::move(right));
    return made;
}

// Whether a transition of the track runs across the time: a razor does not cut there.
bool InTransition(ProjectState const& state, EntryId track, std::int64_t at)
{
    for (EntryId id : state.tracks.at(track).items) {
        TrackItem const& item = state.items.at(id);
        // A transition that only starts or ends at the time does not count.
        if (item.kind == MK::kTrackItemType_Transition && item.start < at && at < item.end)
            return true;
    }
    return false;
}

// Empties the range of the track: clips across its ends are cut there, those inside removed, and
// the transitions that reach into it go. The track is not settled.
void ClearRange(HostModel& model, ProjectState& state, EntryId track, std::int64_t start, std::int64_t end)
{
    std::vector<EntryId> covered;
    for (EntryId id : std::as_const(state).tracks.at(track).items) {
        TrackItem const& item = std::as_const(state).items.at(id);
        // A transition that merely touches the range stays. The ids are gathered first, so the
        // list is not changed while it is being walked.
        if (item.kind == MK::kTrackItemType_Transition && item.start < end && start < item.end)
            covered.push_back(id);
    }
    EraseItems(state, covered);
    for (std::int64_t const at : {start, end}) {
        // A copy, because SplitItem inserts into the track's list. It is taken anew for the second
        // cut so that pieces from the first are seen: clearing 30-60 of a clip at 0-100 gives 0-30
        // and 30-100, then cuts the latter at 60.
        std::vector<EntryId> const items = std::as_const(state).tracks.at(track).items;
        for (EntryId id : items)
            SplitItem(model, state, id, at);
    }
    std::vector<EntryId> inside;
    for (EntryId id : std::as_const(state).tracks.at(track).items) {
        TrackItem const& item = std::as_const(state).items.at(id);
        // After the cuts no clip crosses an end of the range. Gaps are not cut, so one that
        // reaches past an end stays for the settling.
        if (item.start >= start && item.end <= end)
            inside.push_back(id);
    }
    EraseItems(state, inside);
}

}  // namespace

void ClearTrackRange(HostModel& model, ProjectState& state, EntryId track, std::int64_t start, std::int64_t end)
{
    ClearRange(model, state, track, start, end);
}

std::int64_t SequenceEnd(ProjectState const& state, Sequence const& sequence)
{
    // Gaps and transitions count too. The largest end is searched for because a list ordered by
    // start need not have it last.
    std::int64_t end = 0;
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio})
        for (EntryId track : sequence.TracksOf(media))
            for (EntryId item : state.tracks.at(track).items)
                end = std::max(end, state.items.at(item).end);
    return end;
}

std::int64_t PlayheadAt(ProjectState const& state, Sequence const& sequence, std::int64_t ticks)
{
    // The upper bound starts from 0 and so is never below the lower one, as clamp requires. In an
    // empty sequence any time gives 0.
    return std::clamp<std::int64_t>(ticks, 0, SequenceEnd(state, sequence));
}

bool SelectAllItems(ProjectState& state, EntryId sequence, bool selected)
{
    if (std::as_const(state).sequences.count(sequence) == 0)
        return false;
    // Stays empty when deselecting, so the same assignment clears the selection.
    std::vector<EntryId> wanted;
    if (selected)
        for (EntryId track : TracksOf(state, sequence))
            for (EntryId id : std::as_const(state).tracks.at(track).items)
                if (Selectable(std::as_const(state).items.at(id)))
                    wanted.push_back(id);
    // The order counts in this comparison: the same items selected in another order are replaced
    // and reported as a change.
    if (std::as_const(state).sequences.at(sequence).selection == wanted)
        return false;
    state.sequences.at(sequence).selection = std::move(wanted);
    return true;
}

std::vector<ClipboardItem> CopySelectedItems(ProjectState const& state, EntryId sequence)
{
    std::vector<ClipboardItem> copied;
    auto const found = state.sequences.find(sequence);
    if (found == state.sequences.end())
        return copied;
    // Looked up in a set: a search of the selection for each item would be quadratic.
    std::unordered_set<EntryId> const selected(found->second.selection.begin(), found->second.selection.end());
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
        std::vector<EntryId> const& tracks = found->second.TracksOf(media);
        for (std::size_t index = 0; index < tracks.size(); ++index)
            for (EntryId id : state.tracks.at(tracks[index]).items) {
                TrackItem const& item = state.items.at(id);
                if (TakesRoom(item) && selected.count(id) != 0)
                    copied.push_back({media, index, item, ComponentsOf(state, item)});
            }
    }
    if (copied.empty())
        return copied;
    // One earliest start serves all tracks, which keeps the items' distances across tracks: starts
    // of 200 and 250 become 0 and 50. The items keep their old ids and links, which PasteItems
    // needs for linking.
    std::int64_t first = copied.front().item.start;
    for (ClipboardItem const& entry : copied)
        first = std::min(first, entry.item.start);
    for (ClipboardItem& entry : copied) {
        entry.item.start -= first;
        entry.item.end -= first;
    }
    return copied;
}

bool RemoveSelectedItems(HostModel& model, ProjectState& state, EntryId sequence)
{
    auto const found = std::as_const(state).sequences.find(sequence);
    if (found == std::as_const(state).sequences.end())
        return false;
    // A copy, so the ids handed to EraseItems hold still while the state changes, and can be
    // tested for emptiness afterwards.
    std::vector<EntryId> const selection = found->second.selection;
    std::vector<EntryId> const tracks = TracksOf(state, sequence);
    // Built while the selected clips are still on their tracks; Follow is called once they are
    // gone.
    TransitionCuts const cuts(state, tracks);
    EraseItems(state, selection);
    cuts.Follow(state);
    // An empty selection skips the settling. False also comes back when a track cannot be settled.
    return !selection.empty() && SettleTracks(model, state, tracks);
}

bool PasteItems(HostModel& model, ProjectState& state, EntryId sequence, std::vector<ClipboardItem> const& clipboard,
    std::int64_t at)
{
    auto const found = std::as_const(state).sequences.find(sequence);
    if (found == std::as_const(state).sequences.end() || clipboard.empty())
        return false;
    // A copy, so that the track lists used in the loop do not depend on the entry being edited.
    Sequence const target = found->second;
    // Done before any clearing: SplitItem adds the right-hand piece of a selected clip to the
    // selection, which would mix old clips with the pasted ones.
    SelectAllItems(state, sequence, false);
    std::vector<CopiedItem> pasted;
    for (ClipboardItem const& entry : clipboard) {
        std::vector<EntryId> const& tracks = target.TracksOf(entry.media);
        std::int64_t start = 0;
        std::int64_t end = 0;
        // An item whose new start or end would overflow is skipped like one without a track,
        // before anything is cleared for it.
        if (entry.trackIndex >= tracks.size() || __builtin_add_overflow(at, entry.item.start, &start)
            || __builtin_add_overflow(at, entry.item.end, &end))
            continue;
        ClearRange(model, state, tracks[entry.trackIndex], start, end);
        TrackItem item = entry.item;
        item.id = model.NewId();
        item.track = tracks[entry.trackIndex];
        item.start = start;
        item.end = end;
        item.components = AddComponents(model, state, entry.components, item.id);
        state.sequences.at(sequence).selection.push_back(item.id);
        Track& track = state.tracks.at(item.track);
        track.items.push_back(item.id);
        // Pairs the copied item's old id and link with the new id, for LinkCopies after the loop.
        pasted.push_back({entry.item.id, entry.item.link, item.id});
        state.items.emplace(item.id, std::move(item));
        // The new id went to the end of the list, whatever its time. The item must be in the table
        // before the next round, as ClearRange looks up every id on the track.
        SortTrackItems(state, track);
    }
    LinkCopies(state, pasted);  // pasted together, linked as they were
    return !pasted.empty() && SettleTracks(model, state, TracksOf(state, sequence));
}

// Linked clips cut at one time give linked halves on both sides of the cut.
bool RazorAt(HostModel& model, ProjectState& state, EntryId sequence, std::int64_t at)
{
    std::vector<CopiedItem> halves;
    for (EntryId track : TracksOf(state, sequence)) {
        if (InTransition(state, track, at))
            continue;
        // Copied because each cut adds an id to the list; the new right-hand pieces need no visit,
        // since they start at the time itself.
        std::vector<EntryId> const items = std::as_const(state).tracks.at(track).items;
        for (EntryId id : items)
            if (EntryId const right = SplitItem(model, state, id, at); right != kNoEntry)
                halves.push_back({id, std::as_const(state).items.at(id).link, right});
    }
    // The tracks need no settling: the two halves cover the same stretch as the clip did.
    LinkCopies(state, halves);
    return !halves.empty();
}

void RemoveTrack(ProjectState& state, EntryId id)
{
    // A copy, since the item list and the track entry are both changed below while its fields are
    // still needed.
    Track const track = std::as_const(state).tracks.at(id);
    EraseItems(state, track.items);
    // These belong to the track itself, not to its items.
    for (EntryId component : track.components)
        state.components.erase(component);
    Erase(state.sequences.at(track.sequence).TracksOf(track.media), id);
    state.tracks.erase(id);
}

}  // namespace host::model
