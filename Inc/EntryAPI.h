// The entry API: what the host calls to start the scripting layer, run scripts and stop it.
#pragma once

#include "Script.h"
#include "ScriptFactories.h"
#include "ScriptResults.h"
#include "kelcore/Result.h"

namespace VN {

// What the host calls, on its main thread, in this order: Initialize, SetDebugger, any number
// of script runs, Terminate. After Terminate a new Initialize starts again from the beginning.

// Starts the scripting libraries, the main engine "main" and the host's messaging endpoint
// ("korvenadristel-" followed by the host version). Does nothing while started. Anything that
// fails on the way is undone before its exception reaches the caller.
void Initialize();

// Attaches the debugger and starts the object model: the global `kod` exists from here on.
// Does nothing before Initialize, and nothing the second time in one start-up.
void SetDebugger();

// Runs the script in the main engine. kResult_NotInitialized before Initialize and after
// Terminate; a source's own negative result unchanged (kResult_ScriptFileMissing for a file that
// is not there or cannot be read), without running anything; kResult_ScriptFailed after one
// message box titled "Script Execution Error" with the engine's full error text; otherwise the
// source's result (0).
kelcore::Result RunScript(ScriptObject const& script);

// Ends the object model, then the endpoint, the engine and the libraries.
void Terminate();

}  // namespace VN
