#pragma once

#include "mk/IAction.h"
#include "mk/IExecutor.h"

namespace LT {

// Applies the action to the open project at once, outside the undo history and without marking
// the project changed; an action that throws part-way leaves nothing applied. An empty executor
// runs it on the open project all the same. The flag is reserved (false).
void ExecuteActionWithoutUndo(MK::IExecutorRef const& executor, MK::IActionRef const& action, bool flag);

}  // namespace LT
