/*
 * Gives views of the open project and its active sequence, looked up in the host model anew on
 * each call, with an empty reference when there is nothing to view.
 */
#include "lt/Project.h"

#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT {

MK::IProjectRef GetProject()
{
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    return state ? host::views::ViewOfProject(state->project.id) : MK::IProjectRef();
}

MK::ISequenceRef GetActiveSequence()
{
    host::model::HostModel const& model = host::model::HostModel::Instance();
    host::model::ProjectState const* const state = model.Project();
    // The project may hold an id with no sequence behind it, so the id is looked up before a view
    // is made.
    if (!state || !model.FindSequence(state->project.activeSequence))
        return {};
    return host::views::ViewOfSequence(state->project.activeSequence);
}

}  // namespace LT
