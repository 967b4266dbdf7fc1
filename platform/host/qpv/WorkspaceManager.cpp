/*
 * Turns a broadcast on the workspace station into a focus change; the object listens from
 * construction to destruction.
 */
#include "qpv/WorkspaceManager.h"

#include "kelcore/messaging/Station.h"
#include "qpv/Stations.h"
#include "tvn/AutomationMessages.h"

namespace QPV {

WorkspaceManager::WorkspaceManager() : TVN::Commander("workspace manager")
{
    kelcore::messaging::AddListener(kStation_Workspace, this);
}

WorkspaceManager::~WorkspaceManager()
{
    // Runs before the Commander destructor, which then clears the target if it is still this
    // object.
    kelcore::messaging::RemoveListener(kStation_Workspace, this);
}

void WorkspaceManager::ListenToMessage(kelcore::messaging::Message const& message)
{
    if (kelcore::messaging::MessageCast<TVN::AutomationSetTargetWorkspaceManager>(message))
        SetTarget(this);
}

}  // namespace QPV
