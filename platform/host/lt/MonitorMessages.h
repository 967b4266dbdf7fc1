#pragma once

#include "kelcore/messaging/TypedMessage.h"

namespace LT {

// Where the program monitor takes requests about its view.
inline char const* const kStation_ReferenceProgramMonitorActivation = "LT.ReferenceProgramMonitorActivation";

// Broadcast without payload: the monitor writes whether it shows full screen into the
// "AutomationFullScreenStatus" record of the automation data repository.
struct AutomationQueryFullScreenStatus : kelcore::messaging::TypedMessage<AutomationQueryFullScreenStatus> {
    static constexpr char const* kTypeName = "LT::AutomationQueryFullScreenStatus";
};

}  // namespace LT
