#pragma once

#include "ScriptObject.h"

namespace KVR::DOM {

// Lets a script close the host's goal screen.
class GoalScreenObject : public KVR::Engine::ScriptObject {
public:
    GoalScreenObject();
    ~GoalScreenObject() override;

    // True when there is no goal screen to close; otherwise whether the command target took the
    // close command (false without a target).
    bool CloseGoalScreen();
};

}  // namespace KVR::DOM
