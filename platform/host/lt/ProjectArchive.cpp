#include "lt/ProjectArchive.h"

#include <filesystem>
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
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return 0;
    std::uintmax_t const size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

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

kelcore::Result Project::SizeOnDisk(
    bool projectFile, bool media, bool, bool, bool, bool, MK::IProgress*, std::uint64_t& size) const
{
    ProjectState const* const state = HostModel::Instance().Project();
    if (!mProject || !state || host::views::EntryOf(mProject) != state->project.id)
        return kNoProject;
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

// Copies the project into the folder; the archived bytes, or false with the reason.
bool Archive(fs::path const& folder, bool withMedia, std::uint64_t& bytes, char16_t const*& reason)
{
    HostModel& model = HostModel::Instance();
    ProjectState const* const state = model.Project();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        reason = u"The archive folder cannot be made.";
        return false;
    }
    fs::path const projectFile = folder / kArchivedProjectName;
    host::model::ProjectFile::Write(*state, model, projectFile.string());
    bytes = FileBytes(projectFile.string());
    if (!withMedia)
        return true;
    for (auto const& [id, clip] : state->masterClips)
        for (host::model::Media const& file : clip.media) {
            if (FileBytes(file.path) == 0 && !fs::is_regular_file(file.path, error))
                continue;  // generated or offline media: nothing to copy
            fs::path const target = folder / fs::path(file.path).filename();
            // A file already there (a second clip of the same media) is kept, never overwritten.
            fs::copy_file(file.path, target, fs::copy_options::skip_existing, error);
            if (error) {
                reason = u"A media file cannot be copied.";
                return false;
            }
            bytes += FileBytes(target.string());
        }
    return true;
}

}  // namespace

void DoProjectManager(TVN::Commander*, MK::IProjectRef const& project)
{
    LT::ScriptActions::AutomationDataRepositoryRef const repository = LT::ScriptActions::GetAutomationDataRepository();
    kelcore::classref::InterfaceRef<ProjectManagerDialogParams, kelcore::classref::Unknown> const params = repository
        ? kelcore::classref::QueryInterfaceRef<ProjectManagerDialogParams>(
            repository->GetItem(LT::ScriptActions::typeProjectManagerDialogParams))
        : kelcore::classref::InterfaceRef<ProjectManagerDialogParams, kelcore::classref::Unknown>();
    std::string const path = params ? kelcore::utility::UTF16toStdString(params->GetArchivePath()) : std::string();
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
    try {
        if (!Archive(fs::path(path), params->GetArchiveOption(), bytes, reason)) {
            Report(false, reason);
            return;
        }
    } catch (std::exception const& failure) {
        host::HostLog::Instance().Record("NQL::ProjectManager::Failed", {failure.what()});
        Report(false, u"The project cannot be written.");
        return;
    }
    params->SetArchivedSize(kelcore::utility::UTF8to16(std::to_string(bytes)));
    Report(true, u"");
}

}  // namespace NQL::ProjectManager
