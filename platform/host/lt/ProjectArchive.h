#pragma once

#include <cstdint>
#include <string>

#include "kelcore/Result.h"
#include "mk/Refs.h"

namespace MK {
// Progress reporting of long operations; the archiver's callers pass none.
class IProgress;
}  // namespace MK

namespace TVN {
class Commander;
}

namespace LT {

// The command layer's view of a project for whole-project operations.
class Project {
public:
    explicit Project(MK::IProjectRef project);

    // The bytes the project's file and the media files it uses take on disk; negative when
    // there is no project. The options choose what counts (project file, media, previews,
    // conformed audio, analysis data, titles); this host keeps only the first two on disk.
    kelcore::Result SizeOnDisk(bool projectFile, bool media, bool previews, bool conformed, bool analysis, bool titles,
        MK::IProgress* progress, std::uint64_t& size) const;

private:
    MK::IProjectRef mProject;
};

}  // namespace LT

namespace NQL::ProjectManager {

// The project archiver: copies the project (and, with the archive option, its media) into the
// folder named by the "ProjectManagerDialogParams" record, writes the archived size (bytes, in
// decimal) back into the record and reports the outcome as an automation result.
void DoProjectManager(TVN::Commander* target, MK::IProjectRef const& project);

// The archiver's work for the open project, also for the document's archive: true with the bytes
// archived, or false with the reason. Each medium gets its own copy (same file names of
// different folders kept apart), a copy is replaced in one step, the archived project names the
// copies, and every file counts once.
bool ArchiveOpenProject(std::string const& folder, bool withMedia, std::uint64_t& bytes, char16_t const*& reason);

}  // namespace NQL::ProjectManager
