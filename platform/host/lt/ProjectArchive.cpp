/*
 * Measures a project's size on disk and archives the open project into a folder. DoProjectManager
 * takes its settings from the automation data repository, calls ArchiveOpenProject and broadcasts
 * the outcome. ArchiveOpenProject checks the input and turns exceptions into a reason, while
 * Archive does the work: it picks names for the media copies, makes the copies, points a copy of
 * the project state at them and writes that state last.
 */
#include "lt/ProjectArchive.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/AutomationMessages.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ProjectManagerDialogParams.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "mk/IProject.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace fs = std::filesystem;

namespace {

using host::model::HostModel;
using host::model::ProjectState;

constexpr kelcore::Result kNoProject = -1;
char const kArchivedProjectName[] = "project.vnproj";

// The bytes of a regular file; 0 for anything else or what cannot be read.
std::uint64_t FileBytes(std::string const& path)
{
    // The error_code forms of the filesystem calls do not throw for a missing or unreadable file,
    // which lets such a file count as 0 bytes.
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return 0;
    std::uintmax_t const size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

// DoProjectManager returns nothing, so this broadcast is how its success or failure becomes known.
void Report(bool success, char16_t const* message)
{
    LT::SetAutomationResultMessage result;
    result.mSuccess = success;
    result.mMessage = message;
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, result);
}

}  // namespace

namespace LT {

Project::Project(MK::IProjectRef project) : mProject(std::move(project)) {}

// Works for the open project alone; for any other it returns kNoProject and leaves size as it was.
// Just the first two switches affect the total.
kelcore::Result Project::SizeOnDisk(
    bool projectFile, bool media, bool, bool, bool, bool, MK::IProgress*, std::uint64_t& size) const
{
    ProjectState const* const state = HostModel::Instance().Project();
    if (!mProject || !state || host::views::EntryOf(mProject) != state->project.id)
        return kNoProject;
    // A project without a path adds 0, since FileBytes accepts an empty path.
    std::uint64_t total = projectFile ? FileBytes(state->project.path) : 0;
    if (media)
        for (auto const& [id, clip] : state->masterClips)
            for (host::model::Media const& file : clip.media)
                total += FileBytes(file.path);
    size = total;
    return kelcore::kSuccess;
}

}  // namespace LT

namespace NQL::ProjectManager {
namespace {

using LT::ScriptActions::ProjectManagerDialogParams;

// The name each medium's copy gets in the archive: its own file name, kept apart from a medium
// of another folder with the same name by a number ("clip.mov", "clip-2.mov", ...). One source
// file used by several clips has one copy.
std::map<std::string, std::string> CopyNames(ProjectState const& state)
{
    std::map<std::string, std::string> names;
    // The project file's name is reserved from the start. A medium that is itself called
    // "project.vnproj" is copied as "project-2.vnproj" and so is not overwritten when the project
    // is written.
    std::set<std::string> taken = {kArchivedProjectName};
    std::error_code error;
    for (auto const& [id, clip] : state.masterClips)
        for (host::model::Media const& file : clip.media) {
            if (file.path.empty() || names.count(file.path) != 0 || !fs::is_regular_file(file.path, error))
                continue;  // generated or offline media: nothing to copy
            fs::path const source(file.path);
            std::string name = source.filename().string();
            // Each numbered candidate is tested too: if "clip.mov" and "clip-2.mov" are both
            // taken, the next medium of that name becomes "clip-3.mov".
            for (int number = 2; taken.count(name) != 0; ++number)
                name = source.stem().string() + "-" + std::to_string(number) + source.extension().string();
            taken.insert(name);
            names.emplace(file.path, name);
        }
    return names;
}

// Replaces the copy in one step: a half-written copy never stands under the copy's name.
bool CopyReplacing(fs::path const& source, fs::path const& target)
{
    std::error_code error;
    // The partial file lies beside the target because a rename cannot move a file from one file
    // system to another.
    fs::path const partial = target.string() + ".partial";
    // Overwriting is allowed so that a partial file left by an interrupted run does not block this
    // one.
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(partial, target, error);
    if (error)
        fs::remove(partial, error);
    return fs::is_regular_file(target, error) && FileBytes(target.string()) == FileBytes(source.string());
}

// Copies the project into the folder; the archived bytes, or false with the reason. With media,
// every medium gets its own copy and the archived project names the copies.
bool Archive(fs::path const& folder, bool withMedia, std::uint64_t& bytes, char16_t const*& reason)
{
    HostModel& model = HostModel::Instance();
    // A full copy of the state: the media paths are rewritten in it below, while the open project
    // goes on using the original files. The pointer is not tested here, so a project must be open,
    // which ArchiveOpenProject checks.
    ProjectState archived = *model.Project();
    std::error_code error;
    fs::create_directories(folder, error);
    // An existing folder is no error for create_directories, so archiving into one is allowed.
    if (error || !fs::is_directory(folder, error)) {
        reason = u"The archive folder cannot be made.";
        return false;
    }
    // The archived media paths are built from the absolute folder. With a relative one they would
    // depend on the working directory of whoever opens the archive.
    fs::path const absolute = fs::absolute(folder, error);
    std::uint64_t mediaBytes = 0;
    if (withMedia) {
        std::map<std::string, std::string> const names = CopyNames(archived);
        for (auto const& [source, name] : names) {
            // The first failure ends the archive before the project file is written; copies
            // already made stay in the folder.
            if (!CopyReplacing(source, folder / name)) {
                reason = u"A media file cannot be copied.";
                return false;
            }
            mediaBytes += FileBytes((folder / name).string());
        }
        for (auto& [id, clip] : archived.masterClips)
            for (host::model::Media& file : clip.media) {
                auto const copy = names.find(file.path);
                // Media without a copy, such as generated or offline ones, keep the path they had.
                if (copy != names.end())
                    file.path = (absolute / copy->second).string();
            }
    }
    fs::path const projectFile = folder / kArchivedProjectName;
    // Written after the media, so the project file does not appear before the copies it names. An
    // exception from here is caught in ArchiveOpenProject.
    host::model::ProjectFile::Write(archived, model, projectFile.string());
    // Set on success alone: a project file of 2000 bytes with copies of 5000 and 3000 gives 10000.
    bytes = FileBytes(projectFile.string()) + mediaBytes;
    return true;
}

}  // namespace

// On false, reason points to a string literal, so the caller may keep the pointer without copying
// the text.
bool ArchiveOpenProject(std::string const& folder, bool withMedia, std::uint64_t& bytes, char16_t const*& reason)
{
    if (!HostModel::Instance().Project()) {
        reason = u"There is no project to archive.";
        return false;
    }
    // The system reads a path up to its first null character, so a longer text with one inside
    // would name a different folder from the one given.
    if (folder.empty() || folder.find('\0') != std::string::npos) {
        reason = u"The archive folder is not valid.";
        return false;
    }
    // Making the path, copying the state and writing the project can all throw. The exception's
    // text goes to the log and the caller gets a general reason.
    try {
        return Archive(fs::path(folder), withMedia, bytes, reason);
    } catch (std::exception const& failure) {
        host::HostLog::Instance().Record("NQL::ProjectManager::Failed", {failure.what()});
        reason = u"The project cannot be written.";
        return false;
    }
}

void DoProjectManager(TVN::Commander*, MK::IProjectRef const& project)
{
    LT::ScriptActions::AutomationDataRepositoryRef const repository = LT::ScriptActions::GetAutomationDataRepository();
    // Without a repository params stays empty, which the check after the log entry reports as a
    // failure.
    kelcore::classref::InterfaceRef<ProjectManagerDialogParams, kelcore::classref::Unknown> const params = repository
        ? kelcore::classref::QueryInterfaceRef<ProjectManagerDialogParams>(
            repository->GetItem(LT::ScriptActions::typeProjectManagerDialogParams))
        : kelcore::classref::InterfaceRef<ProjectManagerDialogParams, kelcore::classref::Unknown>();
    std::string const path = params ? kelcore::utility::UTF16toStdString(params->GetArchivePath()) : std::string();
    // Logged before the checks, so refused requests are recorded as well.
    host::HostLog::Instance().Record(
        "NQL::ProjectManager::DoProjectManager", {path, params && params->GetArchiveOption() ? "archive" : "copy"});
    ProjectState const* const state = HostModel::Instance().Project();
    if (!params || !project || !state || host::views::EntryOf(project) != state->project.id) {
        Report(false, u"There is no project to archive.");
        return;
    }
    if (path.empty() || path.find('\0') != std::string::npos) {
        Report(false, u"The archive folder is not valid.");
        return;
    }
    std::uint64_t bytes = 0;
    char16_t const* reason = u"";
    // The archive option decides whether media are copied; when it is off, just the project file
    // is written and its media paths stay as they are.
    if (!ArchiveOpenProject(path, params->GetArchiveOption(), bytes, reason)) {
        Report(false, reason);
        return;
    }
    // Stored before the success message goes out, so a receiver that reads the size on hearing it
    // finds the new value.
    params->SetArchivedSize(kelcore::utility::UTF8to16(std::to_string(bytes)));
    Report(true, u"");
}

}  // namespace NQL::ProjectManager
