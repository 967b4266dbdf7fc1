#pragma once

#include <vector>

#include "mk/ITrackItemSelection.h"
#include "model/EntryId.h"

namespace host::views {

// The timeline's selection in the sequence, as the sequence hands it out.
MK::ITrackItemSelectionRef ViewOfSequenceSelection(model::EntryId sequence);
// The entries of the items a selection holds that are still in the project, in its order.
std::vector<model::EntryId> EntriesOf(MK::ITrackItemSelectionRef const& selection);

}  // namespace host::views
