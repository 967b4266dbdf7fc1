#pragma once

#include "kelcore/messaging/Listener.h"
#include "tvn/Commander.h"

namespace QPV {

// The workspace manager: a commander that becomes the command target when
// TVN::AutomationSetTargetWorkspaceManager arrives on kStation_Workspace, while it listens there.
class WorkspaceManager : public TVN::Commander, public kelcore::messaging::Listener {
public:
    WorkspaceManager();
    ~WorkspaceManager() override;

    void ListenToMessage(kelcore::messaging::Message const& message) override;
};

}  // namespace QPV
