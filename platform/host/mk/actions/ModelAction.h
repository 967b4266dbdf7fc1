#pragma once

#include <cstddef>
#include <functional>

#include "mk/IAction.h"
#include "model/ProjectState.h"

namespace host::actions {

// What every action the host makes does when it runs: it changes the state and says whether it
// changed anything.
class ModelAction {
public:
    virtual ~ModelAction() = default;
    virtual bool Perform(model::ProjectState& state) const = 0;
};

// Runs an action on the state. Throws the null-interface exception for an empty action or one
// the host did not make.
bool Perform(MK::IActionRef const& action, model::ProjectState& state);

// An action on one parameter of a component; it changes nothing once either is gone.
MK::IActionRef MakeParamAction(
    model::EntryId component, std::size_t index, std::function<bool(model::Parameter&)> change);

// The compound action class of the class registry (MK::kCompoundActionClassID).
void RegisterCompoundAction();
void UnregisterCompoundAction();

}  // namespace host::actions
