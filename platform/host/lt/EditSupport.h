#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"
#include "model/HostModel.h"
#include "model/TrackLayout.h"

// What the timeline actions of the command layer share: how they name what they get in the
// host log and how an edit of selected clips checks, changes and settles the model.
namespace LT::edit {

using host::model::EntryId;
using host::model::ProjectState;

// "[item, item]" in the host log's names.
std::string DescribeItems(std::vector<EntryId> const& items);
std::string DescribeEntry(EntryId entry);
std::string Flags(std::initializer_list<bool> flags);

// Moves the value by the offset; false (value unchanged) when the sum does not fit in 64 bits.
bool Shift(std::int64_t& value, std::int64_t offset);

using host::model::TracksOf;

// Whether every item is a clip of the sequence (and there is one at least).
bool AreClipsOf(ProjectState const& state, std::vector<EntryId> const& items, EntryId sequence);
// Whether the clip's media covers the stretch it plays: its media time starts at 0 or later and,
// for media of a known length that is no still, ends within it.
bool MediaFits(ProjectState const& state, EntryId item);
// The item that takes room just before (or after) the item on its track; kNoEntry for none.
EntryId Neighbour(ProjectState const& state, EntryId item, bool before);

// Records the call, then runs the change on every selected clip of the sequence as one edit
// (transitions follow the cuts it moves: model/TransitionCuts.h):
// refused (nothing changes) when an item is no clip of the sequence, the change refuses one,
// a changed clip's media does not cover it or a track it touched does not settle.
// The change notes in changed the other items it changed (neighbours). An edit of the clips'
// times applies to their linked partners too, as the host's timeline does; one of what a clip
// holds (its effects) to the selected clips only.
enum class Partners { kFollow, kStay };
using ClipChange = std::function<bool(ProjectState& state, EntryId item, std::set<EntryId>& changed)>;
bool EditClips(std::string const& call, MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    std::vector<std::string> const& values, ClipChange const& change, Partners partners = Partners::kFollow);

// Settles every track and the tracks the changed items are on now, and checks the changed
// clips' media; false when one fails.
bool Settle(ProjectState& state, std::set<EntryId> tracks, std::set<EntryId> const& changed);

}  // namespace LT::edit
