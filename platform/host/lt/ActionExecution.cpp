/*
 * Performs an action on the project state through HostModel::Adjust, with an UndoStep around it to
 * take back an action that throws.
 */
#include "lt/ActionExecution.h"

#include "base/HostLog.h"
#include "mk/actions/ModelAction.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/HostModel.h"

namespace LT {

void ExecuteActionWithoutUndo(MK::IExecutorRef const& executor, MK::IActionRef const& action, bool)
{
    host::model::HostModel& model = host::model::HostModel::Instance();
    host::HostLog::Instance().Record(
        "LT::ExecuteActionWithoutUndo", {host::model::Describe(model.Project(), host::views::EntryOf(executor))});
    model.Adjust([&action](host::model::ProjectState& state) {
        host::model::UndoStep applied;
        applied.Start(state);
        try {
            host::actions::Perform(action, state);
        } catch (...) {
            // The step must be stopped before it can be applied; applying it removes the partial
            // changes, then the exception goes on.
            applied.Stop(state);
            std::move(applied).Apply(state);
            throw;
        }
        applied.Stop(state);
    });
}

}  // namespace LT
