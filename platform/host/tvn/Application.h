#pragma once

#include "kelcore/UTF16String.h"
#include "tvn/Commander.h"

namespace TVN {

// The UI application: the main commander and what the UI shows.
class Application : public Commander {
public:
    static Application& Instance();

    Commander* GetMainCommander() { return this; }
    // The path of the running application.
    kelcore::UTF16String GetApplicationPath() const;

    bool IsGoalScreenShown() const { return mGoalScreenShown; }
    // Host side: the UI shows or hides the goal screen.
    void SetGoalScreenShown(bool shown) { mGoalScreenShown = shown; }

private:
    Application();

    bool mGoalScreenShown = false;
};

}  // namespace TVN
