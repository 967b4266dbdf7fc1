#pragma once
#include "SoString.h"

namespace TressilTalkUtils {

// Starts peer applications, brings them to the front and tells whether a launched
// process still runs. Applications are started from their executable with a fixed
// argument vector, never through a shell; launch parameters travel as messages.
class Launcher {
public:
    enum Focus {
        kForeground = 0,
        kBackground = 1,
    };
    // The only search hint bringToFront acts on: the process whose executable is the
    // bundle's.
    static const int kSearchByBundleLocation = 3;

    // path is a bundle (a folder "Name.app" whose executable is Contents/MacOS/Name), an
    // executable file, or an https address, which is opened with the own application's
    // name appended and gives no process id. params, when given and not empty, are
    // handed over to specifier through the main endpoint. pid gets the new process id,
    // 0 when none is known. True when the application was started.
    static bool launch(const VlObjects::SoString& specifier, const VlObjects::SoString& path,
        const VlObjects::SoString* params, int focus, unsigned long* pid);
    static void bringToFront(const VlObjects::SoString& path, int hint);
    // Not 0, alive, and (for a process launched here) still the process that was launched.
    static bool isProcessRunning(unsigned long pid);

    // The file a bundle path starts; empty when it is not absolute or names nothing
    // executable.
    static VlObjects::SoString executableOf(const VlObjects::SoString& path);
};

}  // namespace TressilTalkUtils
