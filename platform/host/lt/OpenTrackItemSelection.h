#pragma once

#include "mk/ITrackItemSelection.h"
#include "mk/IUndoStack.h"
#include "mk/Refs.h"

namespace LT {

// Opens the selected clips as a double click in the timeline does (the host's reaction table
// says what opens); false unless every item is a clip of the sequence.
bool OpenTrackItemSelection(MK::IProjectRef const& project, MK::ISequenceRef const& sequence,
    MK::ITrackItemSelectionRef const& selection, bool flag, MK::IUndoStackRef const& undoStack);

}  // namespace LT
