#pragma once

#include "mk/ITrackItemSelection.h"
#include "mk/IUndoStack.h"
#include "mk/Refs.h"

namespace LT {

// Opens the selected clips as a double click in the timeline does: a single title clip opens in
// the titler. False unless every item is a clip of the sequence and the host's reaction to the
// action accepts it.
bool OpenTrackItemSelection(MK::IProjectRef const& project, MK::ISequenceRef const& sequence,
    MK::ITrackItemSelectionRef const& selection, bool flag, MK::IUndoStackRef const& undoStack);

}  // namespace LT
