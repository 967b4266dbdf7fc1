// Starting and ending the object model with the entry layer.
#pragma once

namespace VN {

// The object model of the entry layer's start-up: made by the debugger set-up, ended by
// the shut-down, before the script manager goes.

// Creates the initialiser, keeps it, and initialises it (the global `kod` exists from here on).
// Once per start-up: while one lives, a further call does nothing.
void StartKODScriptFramework();

// Terminates the initialiser and releases it; nothing when there is none.
void TerminateKODScriptFramework();

bool IsKODScriptFrameworkStarted();

}  // namespace VN
