#include "lt/ProjectFiles.h"

#include "base/HostLog.h"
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

}  // namespace

bool IsKorvenaProjectFile(kelcore::UTF16String const& path)
{
    return host::model::ProjectFile::IsProjectFile(kelcore::utility::UTF16toStdString(path));
}

void Undo(MK::IProjectRef project)
{
    host::HostLog::Instance().Record("LT::Undo");
    if (IsOpenProject(project))
        HostModel::Instance().Undo();
}

void Redo(MK::IProjectRef project)
{
    host::HostLog::Instance().Record("LT::Redo");
    if (IsOpenProject(project))
        HostModel::Instance().Redo();
}

}  // namespace LT
