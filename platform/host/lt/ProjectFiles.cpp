#include "lt/ProjectFiles.h"

#include "base/HostLog.h"
#include "lt/ListChanges.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IProject.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace LT {
namespace {

using host::model::HostModel;

bool IsOpenProject(MK::IProjectRef const& project)
{
    host::model::ProjectState const* const state = HostModel::Instance().Project();
    return state && host::views::EntryOf(project) == state->project.id;
}

// Undo or redo through the history; when it changed what the panels list, the host asks for the
// project's lists or the sequence's tracks to be rebuilt, as it does after an edit of its own.
void MoveThroughHistory(bool (HostModel::*move)())
{
    HostModel& model = HostModel::Instance();
    LT::ListChanges const changes;
    if ((model.*move)())
        changes.Announce();
}

}  // namespace

bool IsKorvenaProjectFile(kelcore::UTF16String const& path)
{
    return host::model::ProjectFile::IsProjectFile(kelcore::utility::UTF16toStdString(path));
}

void Undo(MK::IProjectRef project)
{
    host::HostLog::Instance().Record("LT::Undo");
    if (IsOpenProject(project))
        MoveThroughHistory(&HostModel::Undo);
}

void Redo(MK::IProjectRef project)
{
    host::HostLog::Instance().Record("LT::Redo");
    if (IsOpenProject(project))
        MoveThroughHistory(&HostModel::Redo);
}

}  // namespace LT
