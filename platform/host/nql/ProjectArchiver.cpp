/*
 * Archives the open project with options that a script sets beforehand. SetArchiverOptions must
 * come before ArchiveProject, which checks for a project, then options, then a path, and answers
 * with the first problem. The options stay set after an archive, so further calls reuse them until
 * they are replaced or forgotten.
 */
#include "nql/ProjectArchiver.h"

#include <optional>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/EditSupport.h"
#include "lt/ProjectArchive.h"
#include "lt/ScriptActions/ActionResults.h"
#include "model/HostModel.h"

namespace NQL {
namespace {

struct Archiver {
    // Empty until a script sets options, which tells "not set" apart from options with an empty
    // path.
    std::optional<LT::ProjectManager::ProjectManagerOptions> options;
    std::vector<ArchiveRecord> archives;
};

Archiver& TheArchiver()
{
    static auto* archiver = new Archiver;
    return *archiver;
}

}  // namespace

void SetArchiverOptions(LT::ProjectManager::ProjectManagerOptions const& options)
{
    host::HostLog::Instance().Record("NQL::SetArchiverOptions",
        {LT::edit::Flags(
             {options.mCopyMedia, options.mExcludeUnused, options.mIncludePreviews, options.mIncludeConformedAudio}),
            std::to_string(options.mHandleFrames),
            LT::edit::Flags(
                {options.mRenameMedia, options.mConvertTitles, options.mIncludeOffline, options.mTrimMedia}),
            kelcore::utility::UTF16toStdString(options.mPath), std::to_string(options.mItems.size()) + " items"});
    TheArchiver().options = options;
}

kelcore::UTF16String ArchiveProject()
{
    host::HostLog::Instance().Record("NQL::ArchiveProject");
    Archiver& archiver = TheArchiver();
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    if (!state)
        return kScriptResultNoProject;
    if (!archiver.options)
        return kScriptResultNoArchiverOptions;
    if (archiver.options->mPath.empty())
        return kScriptResultArchivePathEmpty;
    std::uint64_t bytes = 0;
    // The archiver sets this text when it fails, and it then becomes the answer to the script.
    char16_t const* reason = u"";
    if (!ProjectManager::ArchiveOpenProject(kelcore::utility::UTF16toStdString(archiver.options->mPath),
            archiver.options->mCopyMedia, bytes, reason))
        return reason;
    // The record is added only after success and holds its own copy of the options, so setting new
    // ones later does not change it.
    archiver.archives.push_back(ArchiveRecord {state->project.name, state->project.path, *archiver.options});
    return LT::kScriptActionResultSuccess;
}

std::vector<ArchiveRecord> const& ArchivedProjects()
{
    return TheArchiver().archives;
}

void ForgetArchivedProjects()
{
    // Clearing the options as well means the next ArchiveProject is refused until they are set
    // again.
    TheArchiver().options.reset();
    TheArchiver().archives.clear();
}

}  // namespace NQL
