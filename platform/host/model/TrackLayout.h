#pragma once

#include "model/HostModel.h"
#include "model/ProjectState.h"

namespace host::model {

// Whether an item holds its stretch of the track alone: gaps are the holes between such items
// and transitions lie over the clips they join.
bool TakesRoom(TrackItem const& item);

// Every track of the sequence, video first; none for a sequence that is not there.
std::vector<EntryId> TracksOf(ProjectState const& state, EntryId sequence);

// The sequence an item lies in; kNoEntry when the item or its track is gone.
EntryId SequenceOfItem(ProjectState const& state, EntryId item);

// After a change of a track's items: false when an item has no length or starts before the
// sequence, or two items that take room overlap (the caller's edit is then refused). Otherwise
// the track's gaps are made to fill exactly the holes before and between its items (gaps that
// already do stay) and the list is sorted.
bool SettleTrack(HostModel& model, ProjectState& state, EntryId track);

// Removes the items from their tracks, the project and the timeline selection, with their
// components. Tracks are not settled.
void EraseItems(ProjectState& state, std::vector<EntryId> const& items);

}  // namespace host::model
