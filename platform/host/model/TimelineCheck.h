#pragma once

#include <string>

#include "model/ProjectState.h"

namespace host::model {

// The timeline rules every edit keeps, checked over the whole project: on each track the items in
// time order, none before 0 or ending before it starts, the items that take room not overlapping,
// gaps exactly filling the holes before and between them, transitions each over a clip's edge and
// not overlapping one another; clips playing from an in-point within their media at a speed above
// 0; keyframes from time 0 on in increasing time; the playhead not before 0. What is wrong first,
// or an empty text when nothing is.
std::string TimelineFault(ProjectState const& state);

}  // namespace host::model
