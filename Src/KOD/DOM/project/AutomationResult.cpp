/*
 * Holds the process-wide result and completion flag that AppObject's message handlers write, with
 * separate resets for each.
 */
#include "DOM/project/AutomationResult.h"

namespace KVR::DOM {

AutomationGlobalResult sAutomationResult;
bool isOperationCompleted = false;

AutomationGlobalResult GetAutomationResult()
{
    return sAutomationResult;
}

void ResetAutomationResult()
{
    // Reports are ANDed into this, so it must start as true.
    sAutomationResult.ok = true;
    sAutomationResult.message.clear();
}

void ResetAutomationOperationComplete()
{
    isOperationCompleted = false;
}

bool IsOperationComplete()
{
    return isOperationCompleted;
}

void SetAutomationOperationComplete()
{
    isOperationCompleted = true;
}

}  // namespace KVR::DOM
