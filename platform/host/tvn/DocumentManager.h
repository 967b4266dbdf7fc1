#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"

namespace TVN {

// The UI framework's document manager: opens, creates, closes and saves the host's project,
// in the simulated host's project files. Every call is recorded in the host log.
class DocumentManager {
public:
    // The document manager, or null when the host has none (host side: SetPresent).
    static DocumentManager* Instance();
    static void SetPresent(bool present);

    bool IsProjectOpen() const;
    // Opens the project file at the path in place of the open project; false (and the open
    // project kept) when the file cannot be read as a project.
    bool OpenProject(kelcore::UTF16String const& path);
    // A new project of that name with one empty sequence, in place of the open project; the
    // settings text names the sequence preset and is kept with the project. False for an empty name.
    bool NewProject(kelcore::UTF16String const& name, kelcore::UTF16String const& settings);
    // False when no project is open.
    bool CloseProject();
    // The open project's file; empty when there is none or it was never saved.
    kelcore::UTF16String GetFilePath() const;
    // Writes the open project to its own file (the arguments are the host's); false when there is
    // no open project, it has no file yet, or the file could not be written.
    bool Save(std::int32_t mode, std::int32_t flags1, std::int32_t flags2);

private:
    DocumentManager() = default;
};

}  // namespace TVN
