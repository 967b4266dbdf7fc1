#pragma once

#include "kelcore/UTF16String.h"

namespace KVR::DOM {

// The outcome of the host operations the object model starts: false once any report since the
// last reset said so, and the text of the last report.
struct AutomationGlobalResult {
    bool ok = true;
    kelcore::UTF16String message;
};

// One of each for the process, on the host's main thread only.
extern AutomationGlobalResult sAutomationResult;
extern bool isOperationCompleted;

AutomationGlobalResult GetAutomationResult();
void ResetAutomationResult();
void ResetAutomationOperationComplete();
bool IsOperationComplete();
void SetAutomationOperationComplete();

}  // namespace KVR::DOM
