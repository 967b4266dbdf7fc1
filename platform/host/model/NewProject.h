#pragma once

#include "kelcore/UTF16String.h"
#include "model/ProjectState.h"

namespace host::model {

class HostModel;

// The project the host makes when asked for a new one: the name, one sequence "Sequence 01" in
// the root bin with two video tracks, two audio tracks, a narration and a soundtrack, and the
// settings text kept as given.
ProjectState NewProject(HostModel& model, kelcore::UTF16String const& name, kelcore::UTF16String const& settings);

}  // namespace host::model
