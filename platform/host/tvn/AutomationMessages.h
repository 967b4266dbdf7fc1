#pragma once

#include "kelcore/messaging/TypedMessage.h"

namespace TVN {

// Broadcast without payload on QPV::kStation_Workspace: the workspace manager becomes the
// command target.
struct AutomationSetTargetWorkspaceManager : kelcore::messaging::TypedMessage<AutomationSetTargetWorkspaceManager> {
    static constexpr char const* kTypeName = "TVN::AutomationSetTargetWorkspaceManager";
};

}  // namespace TVN
