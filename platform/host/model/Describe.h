#pragma once

#include <string>

#include "model/ProjectState.h"

namespace host::model {

// How the host log names an entry: "Sequence 01/Video 1" for a track, with "/Name@start" for
// an item, "/#Component" for a component and "(none)" for nothing.
std::string Describe(ProjectState const* state, EntryId entry);

}  // namespace host::model
