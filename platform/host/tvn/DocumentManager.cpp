/*
 * Carries out project operations on the shared HostModel and tells the rest of the host about
 * them. Opening, creating and closing follow one order: record the call, change the model, then
 * announce the change. A refused or failed call is recorded but announces nothing. Saving leaves
 * the same project open, so it marks the model saved and makes no announcement.
 */
#include "tvn/DocumentManager.h"

#include <string>

#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/AutomationMessages.h"
#include "model/HostModel.h"
#include "model/NewProject.h"
#include "model/ProjectFile.h"
#include "tvn/Application.h"

namespace TVN {
namespace {

using host::model::HostModel;
using kelcore::utility::UTF16toStdString;

// While this is false, Instance answers null, but the manager object lives on and the same pointer
// comes back later.
bool sPresent = true;  // main thread only

void Record(char const* call, std::vector<std::string> args = {})
{
    host::HostLog::Instance().Record(call, std::move(args));
}

// What the host tells when another project is open (or none): the scripting layer rebinds its
// project object, and the UI, rebuilt for the project, says again what it shows. Sent at once,
// so that the script that changed the project reads the new one.
void AnnounceProjectChange()
{
    // The script object is told first, then the context is repeated; both come after the model has
    // changed, so listeners read the new project.
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject());
    Application::Instance().AnnounceContext();
}

}  // namespace

DocumentManager* DocumentManager::Instance()
{
    static DocumentManager* manager = new DocumentManager;
    return sPresent ? manager : nullptr;
}

void DocumentManager::SetPresent(bool present)
{
    sPresent = present;
}

bool DocumentManager::IsProjectOpen() const
{
    return HostModel::Instance().HasProject();
}

bool DocumentManager::OpenProject(kelcore::UTF16String const& path)
{
    std::string const file = UTF16toStdString(path);
    Record("TVN::DocumentManager::OpenProject", {file});
    HostModel& model = HostModel::Instance();
    try {
        // Read runs before Open: if it throws ProjectFileError, Open is never reached and the
        // current project stays.
        model.Open(host::model::ProjectFile::Read(file, model));
    } catch (host::model::ProjectFileError const&) {
        return false;
    }
    AnnounceProjectChange();
    return true;
}

bool DocumentManager::NewProject(kelcore::UTF16String const& name, kelcore::UTF16String const& settings)
{
    Record("TVN::DocumentManager::NewProject", {UTF16toStdString(name), UTF16toStdString(settings)});
    // Checked after recording, so a call with an empty name still shows in the log.
    if (name.empty())
        return false;
    HostModel& model = HostModel::Instance();
    model.Open(host::model::NewProject(model, name, settings));
    AnnounceProjectChange();
    return true;
}

bool DocumentManager::CloseProject()
{
    Record("TVN::DocumentManager::CloseProject");
    HostModel& model = HostModel::Instance();
    if (!model.HasProject())
        return false;
    model.Close();
    AnnounceProjectChange();
    return true;
}

kelcore::UTF16String DocumentManager::GetFilePath() const
{
    host::model::ProjectState const* const state = HostModel::Instance().Project();
    // The model keeps the path in UTF-8, hence the conversion; a project without a file gives an
    // empty string here too.
    return state ? kelcore::utility::UTF8to16(state->project.path) : kelcore::UTF16String();
}

bool DocumentManager::Save(std::int32_t mode, std::int32_t flags1, std::int32_t flags2)
{
    HostModel& model = HostModel::Instance();
    host::model::ProjectState const* const state = model.Project();
    Record("TVN::DocumentManager::Save",
        {state ? state->project.path : std::string(), std::to_string(mode), std::to_string(flags1),
            std::to_string(flags2)});
    if (!state || state->project.path.empty())
        return false;
    // A copy, so MarkSaved is not handed a reference into the model's own project state.
    std::string const path = state->project.path;
    try {
        host::model::ProjectFile::Write(*state, model, path);
    } catch (host::model::ProjectFileError const&) {
        return false;
    }
    // Reached only when Write did not throw, so a failed write never marks the project saved.
    model.MarkSaved(path);
    return true;
}

}  // namespace TVN
