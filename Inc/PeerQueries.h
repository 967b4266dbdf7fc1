// Questions about the installed peer applications.
#pragma once

#include "kelcore/UTF16String.h"

namespace VN {

// Questions about the peer applications, answered by the messaging registry; they may be asked
// at any time (without a started library the registry gives its defaults).

// Whether any registered application's address contains "tressil". Asked once per process: later
// calls give the first answer.
bool IsTressilInstalled();

// Whether the peer of that kind, of the host's own version, is running.
bool IsSRDHoardexRunning();
bool IsSRDEditorRunning();
bool IsSRDLauncherRunning();
bool IsKODWelcomeScreenRunning();
bool IsMVRRunning();

// Where the registry says the catalogue application is installed; empty when it knows no path.
kelcore::UTF16String GetDHAppPathViaTR();

}  // namespace VN
