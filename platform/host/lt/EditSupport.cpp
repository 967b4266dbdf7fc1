/*
 * Holds the steps that edits of selected timeline clips share. EditClips logs the call, checks the
 * selection, runs the caller's change on each clip, lets the transitions follow and ends with
 * Settle, all inside one HostModel edit whose callback returns false as soon as a step fails. The
 * smaller helpers name entries for the log and answer questions about a ProjectState, so a change
 * callback can use them on the state it is given.
 */
#include "lt/EditSupport.h"
#include "mk/IMasterClip.h"
#include "mk/ITrackItem.h"
#include "mk/ISequence.h"

#include <cmath>
#include <utility>

#include "base/HostLog.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/ItemLinks.h"
#include "model/TrackLayout.h"
#include "model/TransitionCuts.h"

namespace LT::edit {

using host::model::HostModel;

std::string DescribeEntry(EntryId entry)
{
    return host::model::Describe(HostModel::Instance().Project(), entry);
}

std::string DescribeItems(std::vector<EntryId> const& items)
{
    std::string text = "[";
    // The text already holds the opening bracket, so a size above 1 means an item came before and
    // a comma is due.
    for (EntryId item : items)
        text += (text.size() > 1 ? ", " : "") + DescribeEntry(item);
    return text + "]";
}

std::string Flags(std::initializer_list<bool> flags)
{
    std::string text;
    for (bool flag : flags)
        text += flag ? '1' : '0';
    return text;
}

bool Shift(std::int64_t& value, std::int64_t offset)
{
    // The builtin stores a wrapped sum even on overflow, so it writes to a local and the caller's
    // value stays as it was.
    std::int64_t moved = 0;
    if (__builtin_add_overflow(value, offset, &moved))
        return false;
    value = moved;
    return true;
}

bool AreClipsOf(ProjectState const& state, std::vector<EntryId> const& items, EntryId sequence)
{
    if (items.empty() || sequence == host::model::kNoEntry)
        return false;
    for (EntryId item : items) {
        // The lookup comes first because the kind may only be read from an item that exists.
        auto const found = state.items.find(item);
        if (found == state.items.end() || found->second.kind != MK::kTrackItemType_Clip
            || host::model::SequenceOfItem(state, item) != sequence)
            return false;
    }
    return true;
}

bool MediaFits(ProjectState const& state, EntryId itemId)
{
    host::model::TrackItem const& item = state.items.at(itemId);
    // Written as !(speed > 0.0) so that NaN is refused along with zero and negative speeds;
    // isfinite then refuses infinity.
    if (item.mediaIn < 0 || !(item.speed > 0.0) || !std::isfinite(item.speed))
        return false;
    if (!item.childClip)
        return true;
    auto const clip = state.masterClips.find(item.childClip->masterClip);
    // With no length to check against, the clip counts as fitting: its master clip is not found,
    // is a still or has no positive duration.
    if (clip == state.masterClips.end() || clip->second.still || clip->second.duration <= 0)
        return true;
    // Speed scales the time on the track to media time: an item from 100 to 300 at speed 2.0 plays
    // 400, so with mediaIn 50 the media must last at least 450.
    double const played = static_cast<double>(item.end - item.start) * item.speed;
    return static_cast<double>(item.mediaIn) + played <= static_cast<double>(clip->second.duration);
}

// The item must exist in the state, as at() throws otherwise. Only an exact touch counts: for an
// item starting at 100, one ending at 100 is the neighbour before it, while one ending at 99 is
// not.
EntryId Neighbour(ProjectState const& state, EntryId itemId, bool before)
{
    host::model::TrackItem const& item = state.items.at(itemId);
    for (EntryId other : state.tracks.at(item.track).items) {
        host::model::TrackItem const& candidate = state.items.at(other);
        if (other == itemId || !host::model::TakesRoom(candidate))
            continue;
        if (before ? candidate.end == item.start : candidate.start == item.end)
            return other;
    }
    return host::model::kNoEntry;
}

bool Settle(ProjectState& state, std::set<EntryId> tracks, std::set<EntryId> const& changed)
{
    ProjectState const& reading = std::as_const(state);
    // An item the change has removed is skipped here and in the media check below, so changed may
    // hold entries that are gone.
    for (EntryId item : changed)
        if (auto const found = reading.items.find(item); found != reading.items.end())
            tracks.insert(found->second.track);
    for (EntryId track : tracks)
        if (!host::model::SettleTrack(HostModel::Instance(), state, track))
            return false;
    // Media is checked after the tracks have settled, so the clips are judged by the state that
    // settling leaves.
    for (EntryId item : changed) {
        auto const found = reading.items.find(item);
        if (found != reading.items.end() && found->second.kind == MK::kTrackItemType_Clip && !MediaFits(reading, item))
            return false;
    }
    return true;
}

bool EditClips(std::string const& call, MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    std::vector<std::string> const& values, ClipChange const& change, Partners partners)
{
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    std::vector<EntryId> const selected = host::views::EntriesOf(selection);
    std::vector<std::string> args = {DescribeEntry(sequenceEntry), DescribeItems(selected)};
    args.insert(args.end(), values.begin(), values.end());
    host::HostLog::Instance().Record(call, args);
    return HostModel::Instance().Edit([&](ProjectState& state) {
        if (!AreClipsOf(std::as_const(state), selected, sequenceEntry))
            return false;
        std::vector<EntryId> const items
            = partners == Partners::kFollow ? host::model::WithPartners(state, selected) : selected;
        // The tracks are noted before the change runs. If a clip moves to another track, the one
        // it left is still settled, and Settle adds the one it is on by then.
        std::set<EntryId> tracks;
        std::set<EntryId> changed(items.begin(), items.end());
        for (EntryId item : items)
            tracks.insert(std::as_const(state).items.at(item).track);
        // Made before the first change so that it sees the cuts where they were; Follow comes
        // after the last change and before the tracks settle.
        host::model::TransitionCuts const cuts(state, TracksOf(state, sequenceEntry));
        // The loop runs over items, not changed, so a neighbour that the change adds to changed is
        // settled and checked but does not get the change itself.
        for (EntryId item : items)
            if (!change(state, item, changed))
                return false;
        cuts.Follow(state);
        return Settle(state, tracks, changed);
    });
}

}  // namespace LT::edit
