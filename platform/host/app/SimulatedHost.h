#pragma once

#include <string>

namespace QPV {
class WorkspaceManager;
}

namespace host {

// The simulated host's own start and stop, around whatever the library does: the media
// layer's factories, the workspace manager as the command target, the host's reactions to
// its own commands, and the open project. Main thread only.
class SimulatedHost {
public:
    // Safe to call again: a running host is stopped first.
    static void Start();
    // Back to a host that never started: no project, the default modules, no reactions, no
    // factories, no command target.
    static void Stop();

    // The running host's workspace manager; null when the host is not running.
    static QPV::WorkspaceManager* Workspace();

    // Opening replaces the open project. A file that cannot be read throws
    // host::model::ProjectFileError and leaves the open project as it was.
    static void OpenDemoProject();
    static void OpenProjectFile(std::string const& path);
    static void OpenProjectText(std::string const& text);
    // Writes the open project (temporary file, then rename); false when there is none.
    static bool SaveProjectFile(std::string const& path);
};

}  // namespace host
