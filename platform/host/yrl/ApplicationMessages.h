#pragma once

#include "kelcore/messaging/TypedMessage.h"

namespace YRL {

struct ApplicationIdleMessage : kelcore::messaging::TypedMessage<ApplicationIdleMessage> {
    static constexpr char const* kTypeName = "YRL.ApplicationIdleMessage";
};

// The application goes to the background; broadcast on LT::kStation_ScriptManager.
struct ApplicationSuspendedMessage : kelcore::messaging::TypedMessage<ApplicationSuspendedMessage> {
    static constexpr char const* kTypeName = "YRL.ApplicationSuspendedMessage";
};

// What the host's event loop does when it runs idle: broadcasts one ApplicationIdleMessage on
// kStation_Idle (synchronously; every listener has had it when this returns).
void BroadcastApplicationIdle();

}  // namespace YRL
