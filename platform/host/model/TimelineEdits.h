#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/HostModel.h"
#include "model/ProjectState.h"

// The timeline's edits on a sequence of the model, for the command layer and the UI commands.
// Each works inside the caller's undo step and says whether it changed anything.
namespace host::model {

// A track item held by the clipboard, with its components, where it came from and its start
// relative to the first item copied.
struct ClipboardItem {
    MediaKind media = MediaKind::kVideo;
    std::size_t trackIndex = 0;
    TrackItem item;
    std::vector<Component> components;
};

// The end of the last item on any track of the sequence; 0 when it has none.
std::int64_t SequenceEnd(ProjectState const& state, Sequence const& sequence);

// Where the playhead goes for a time: the host keeps it on the timeline, so a time past the
// sequence's end puts it at the end.
std::int64_t PlayheadAt(ProjectState const& state, Sequence const& sequence, std::int64_t ticks);

bool SelectAllItems(ProjectState& state, EntryId sequence, bool selected);
// The selected items that take room (not gaps, nor transitions, which belong to their cuts).
std::vector<ClipboardItem> CopySelectedItems(ProjectState const& state, EntryId sequence);
// Lifts the selected items off their tracks, leaving their place empty (a gap); transitions on
// their cuts go with them.
bool RemoveSelectedItems(HostModel& model, ProjectState& state, EntryId sequence);
// Puts the clipboard's items at the time on the tracks they came from (tracks the sequence no
// longer has are skipped), over whatever was there (transitions reaching into the pasted range
// go); the pasted items become the selection.
bool PasteItems(HostModel& model, ProjectState& state, EntryId sequence, std::vector<ClipboardItem> const& clipboard,
    std::int64_t at);
// Cuts every clip that runs across the time in two; the right-hand piece goes on playing the media
// and its keyframes keep their place in it. Gaps are not cut, nor are the clips of a track where
// a transition runs across the time.
bool RazorAt(HostModel& model, ProjectState& state, EntryId sequence, std::int64_t at);

// Empties the range of the track: clips across its ends are cut there, those inside removed, and
// transitions reaching into it go. The track is not settled.
void ClearTrackRange(HostModel& model, ProjectState& state, EntryId track, std::int64_t start, std::int64_t end);

// Removes the track with its items and their components from its sequence.
void RemoveTrack(ProjectState& state, EntryId track);

}  // namespace host::model
