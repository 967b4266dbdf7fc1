#pragma once

#include <string>
#include <vector>

#include "kelcore/UTF16String.h"
#include "lt/ProjectManagerOptions.h"

namespace NQL {

inline kelcore::UTF16String const kScriptResultNoProject = u"No Open Project";
inline kelcore::UTF16String const kScriptResultNoArchiverOptions = u"Archiver Options Not Set";
inline kelcore::UTF16String const kScriptResultArchivePathEmpty = u"Archive Path Empty";

// An archive the host made: the project and the options it was made with.
struct ArchiveRecord {
    kelcore::UTF16String project;
    std::string projectFile;
    LT::ProjectManager::ProjectManagerOptions options;
};

// The options the next archive is made with.
void SetArchiverOptions(LT::ProjectManager::ProjectManagerOptions const& options);
// Archives the open project with the options set last through the project archiver (the host
// keeps a record of it); answers the success text, or a text saying why there is no archive.
kelcore::UTF16String ArchiveProject();

// Host side: the archives so far, oldest first; forgetting them also forgets the options.
std::vector<ArchiveRecord> const& ArchivedProjects();
void ForgetArchivedProjects();

}  // namespace NQL
