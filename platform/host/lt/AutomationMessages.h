/*
 * Defines the station name and the message types for test automation. Each message passes itself
 * to TypedMessage as the template argument and carries its own type name as a string, so a new
 * message has to name itself in both places. Some carry a result or text; the others have no
 * fields, and their type alone is the signal.
 */
#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"

namespace LT {

// The test-automation station: the host reports the outcome of automated operations and asks
// the scripting layer to refresh its objects.
inline char const* const kStation_TestAutomation = "LT.TestAutomation";

namespace ANType {
using Flag = std::int32_t;
}

struct AutomationNotificationMessage : kelcore::messaging::TypedMessage<AutomationNotificationMessage> {
    static constexpr char const* kTypeName = "LT::AutomationNotificationMessage";
    ANType::Flag mFlag = 0;
    kelcore::UTF16String mText;
};

struct SetAutomationResultMessage : kelcore::messaging::TypedMessage<SetAutomationResultMessage> {
    static constexpr char const* kTypeName = "LT::SetAutomationResultMessage";
    // Starts as true, so a sender reporting a failure must clear it explicitly.
    bool mSuccess = true;
    kelcore::UTF16String mMessage;
};

// Says only that the operation is over; success and text travel in SetAutomationResultMessage.
struct SetAutomationOperationCompletedMessage
    : kelcore::messaging::TypedMessage<SetAutomationOperationCompletedMessage> {
    static constexpr char const* kTypeName = "LT::SetAutomationOperationCompletedMessage";
};

struct AutomationRefreshProjectObject : kelcore::messaging::TypedMessage<AutomationRefreshProjectObject> {
    static constexpr char const* kTypeName = "LT::AutomationRefreshProjectObject";
};

struct AutomationRefreshProjectItems : kelcore::messaging::TypedMessage<AutomationRefreshProjectItems> {
    static constexpr char const* kTypeName = "LT::AutomationRefreshProjectItems";
};

struct AutomationRefreshSequenceTracks : kelcore::messaging::TypedMessage<AutomationRefreshSequenceTracks> {
    static constexpr char const* kTypeName = "LT::AutomationRefreshSequenceTracks";
};

}  // namespace LT
