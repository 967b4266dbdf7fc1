/*
 * Controls the monitor's view and playback by command, and asks for its full-screen state through
 * a record in the shared automation repository. Entering full screen posts to the current command
 * target, while leaving it, playing, pausing and stepping are handed to the monitor's panel by its
 * handler ID.
 */
#include "DOM/HostCommands.h"
#include "DOM/project/ProjectObject.h"

#include <cstdint>

#include "kelcore/messaging/Station.h"
#include "lt/MonitorMessages.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "nql/HandlerIDs.h"
#include "tvn/Commander.h"

namespace KVR::DOM {

namespace {

// Serves both directions: the receiver differs between SwitchToFullScreenView and
// SwitchToNormalView, not the command.
constexpr std::int32_t kFullScreenCommand = TVN::FourCharCode("FsCm");
constexpr std::int32_t kPauseCommand = 6500;
constexpr std::int32_t kStepForwardCommand = TVN::FourCharCode("StpF");
constexpr std::int32_t kStepBackwardCommand = TVN::FourCharCode("StpB");


}  // namespace

bool ProjectObject::SwitchToFullScreenView()
{
    // Without a command target nothing is posted and the result is false.
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(TVN::Command(kFullScreenCommand));
}

bool ProjectObject::SwitchToNormalView()
{
    return HandToPanel(NQL::kMonitorHandlerID, kFullScreenCommand);
}

bool ProjectObject::PlayMovie()
{
    return HandToPanel(NQL::kMonitorHandlerID, kPlayCommand);
}

bool ProjectObject::PauseMovie()
{
    return HandToPanel(NQL::kMonitorHandlerID, kPauseCommand);
}

bool ProjectObject::MovieStepForward()
{
    return HandToPanel(NQL::kMonitorHandlerID, kStepForwardCommand);
}

bool ProjectObject::MovieStepBackward()
{
    return HandToPanel(NQL::kMonitorHandlerID, kStepBackwardCommand);
}

// The answer is read from the record this query stored, whatever the key holds by then, and
// the key is gone afterwards. Without an answering monitor the record keeps false.
bool ProjectObject::IsInFullScreenMode()
{
    namespace actions = LT::ScriptActions;
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    kelcore::classref::InterfaceRef<actions::PrimitiveData> const record(new actions::PrimitiveData);
    // Stored before the broadcast, so that a monitor answering it can find the record under this
    // key.
    repository->AddItem(actions::typeAutomationFullScreenStatus, actions::AutomationDataRef(record.Get()));
    kelcore::messaging::BroadcastMessage(
        LT::kStation_ReferenceProgramMonitorActivation, LT::AutomationQueryFullScreenStatus());
    // Read as soon as the broadcast returns, so only an answer written during it counts. The local
    // reference keeps the record readable even if the key was replaced meanwhile.
    bool const fullScreen = record->GetBool();
    repository->DeleteItem(actions::typeAutomationFullScreenStatus);
    return fullScreen;
}

}  // namespace KVR::DOM
