// One run of a script in the main engine, as the script manager starts it.
#pragma once

#include "Script.h"
#include "kelcore/Result.h"
#include "kelcore/UTF16String.h"

namespace VlScript {
class Engine;
}

namespace VN {

// One run of a script in the main engine: the work of the script manager's RunScript.
// The engine and the script must be there (input contracts, which throw). A source that cannot
// give its text returns its result without running anything. A script that fails shows its
// error text in one message box titled "Script Execution Error" and gives kResult_ScriptFailed;
// the engine's error is cleared, so the next run starts clean.
kelcore::Result RunScriptInEngine(VlScript::Engine* engine, ScriptObject const& script);

// The text form of the value the last run of a script ended with (its last expression), for the
// host program to show; empty when that run failed or ended with no value.
kelcore::UTF16String LastRunValueText();

}  // namespace VN
