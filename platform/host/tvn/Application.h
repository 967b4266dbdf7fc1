#pragma once

#include <optional>

#include "kelcore/UTF16String.h"
#include "tvn/Commander.h"
#include "tvn/IPodContextMessages.h"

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

    // Whether the guided video-story workflow is open to scripts.
    bool IsVideoStoryEnabled() const { return mVideoStoryEnabled; }
    void SetVideoStoryEnabled(bool enabled) { mVideoStoryEnabled = enabled; }

    // Host side: the UI shows another workspace or panel and tells the listeners of
    // kStation_IPodContext. None before the UI has shown one.
    void ShowContext(IPodContextID context);
    // Tells the listeners again what the UI shows, as the UI does when it rebuilds its panels
    // for another project; nothing before it has shown a context.
    void AnnounceContext() const;
    // Host side: back to a UI that has shown nothing.
    void ForgetContext() { mContext.reset(); }

private:
    Application();

    bool mGoalScreenShown = false;
    bool mVideoStoryEnabled = false;
    std::optional<IPodContextID> mContext;
};

}  // namespace TVN
