#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mk/Refs.h"
#include "model/HostModel.h"

// What the command layer's sequence actions share: the log entry and the edit of the sequence's
// model entry.
namespace LT::sequenceedit {

// The sequence as the host log names it.
std::string Name(MK::ISequenceRef const& sequence);
void Record(char const* call, std::vector<std::string> args);

// Runs the change on the sequence's entry: one undo step when undoable, else a change of the
// project as it stands. False for a sequence that is not in the open project and when the
// change says it changed nothing.
bool Apply(MK::ISequenceRef const& sequence, bool undoable,
    std::function<bool(host::model::ProjectState&, host::model::Sequence&)> const& change);

// The sequence's entry for reading; null for one that is not in the open project.
host::model::Sequence const* Find(MK::ISequenceRef const& sequence);

}  // namespace LT::sequenceedit
