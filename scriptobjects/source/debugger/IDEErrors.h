#pragma once
#include "VlCore/LiveBase.h"

// Codes the debugger backend answers requests with; their texts are the scripting core's.
namespace IDEErrors {

// "General error": an engine that is busy, a file that could not be run.
const long kGeneral = 1;
// "Operation not supported": no backend, or no such engine, script or command.
const long kNotSupported = 32;
// No engine of that name could be had: answered as a stopped execution.
const long kNoEngine = VlCore::kErrStopped;
// A script whose last error is this one has been ended; its context check stops it.
const long kScriptEnded = -34;

}  // namespace IDEErrors
