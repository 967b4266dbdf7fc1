/*
 * Groups several actions so that they run as one. The compound is itself a ModelAction, so the
 * free Perform function accepts it like a single action, and a compound may hold other compounds.
 */
#include <vector>

#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "mk/ICompoundAction.h"
#include "mk/actions/ModelAction.h"
#include "mk/views/ModelView.h"

namespace host::actions {
namespace {

// Runs its actions in the order they were added; it changed the project when one of them did.
class CompoundAction : public views::CountedView<MK::ICompoundAction, MK::IAction>, public ModelAction {
public:
    CompoundAction() : CountedView(model::kNoEntry) {}

    void AddAction(MK::IActionRef const& action) override
    {
        // Refusing an empty action here reports the mistake to the caller who adds it, before
        // anything has run.
        if (!action)
            throw kelcore::classref::NullInterfaceException();
        mActions.push_back(action);
    }
    bool IsEmpty() const override { return mActions.empty(); }

    bool Perform(model::ProjectState& state) const override
    {
        bool changed = false;
        // The call stands left of the || so that it is made for each action; the other way round,
        // the first change would stop the later actions from running.
        for (MK::IActionRef const& action : mActions)
            changed = actions::Perform(action, state) || changed;
        return changed;
    }

private:
    std::vector<MK::IActionRef> mActions;
};

}  // namespace

void RegisterCompoundAction()
{
    kelcore::classref::RegisterClass(
        MK::kCompoundActionClassID, [] { return static_cast<MK::ICompoundAction*>(new CompoundAction); });
}

void UnregisterCompoundAction()
{
    kelcore::classref::UnregisterClass(MK::kCompoundActionClassID);
}

}  // namespace host::actions
