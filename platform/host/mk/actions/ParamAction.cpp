/*
 * Makes and runs actions that edit one parameter. The action keeps the component's id and the
 * parameter's index instead of a pointer, and looks the parameter up in the state it is given when
 * it runs, so it can outlive what it refers to.
 */
#include "kelcore/classref/NullInterfaceException.h"
#include "mk/actions/ModelAction.h"
#include "mk/views/ModelView.h"
#include "model/ParameterEdits.h"

namespace host::actions {
namespace {

class ParamAction : public views::CountedView<MK::IAction>, public ModelAction {
public:
    ParamAction(model::EntryId component, std::size_t index, std::function<bool(model::Parameter&)> change)
        : CountedView(component, index), mChange(std::move(change))
    {
    }

    bool Perform(model::ProjectState& state) const override
    {
        model::Parameter* const parameter = model::ParameterIn(state, Entry(), Index());
        return parameter && mChange(*parameter);
    }

private:
    std::function<bool(model::Parameter&)> const mChange;
};

}  // namespace

bool Perform(MK::IActionRef const& action, model::ProjectState& state)
{
    // The cast goes sideways from the interface to ModelAction; it yields null for an empty
    // reference as well as for a foreign action, so one check covers both.
    auto const* const own = dynamic_cast<ModelAction const*>(action.Get());
    if (!own)
        throw kelcore::classref::NullInterfaceException();
    return own->Perform(state);
}

MK::IActionRef MakeParamAction(
    model::EntryId component, std::size_t index, std::function<bool(model::Parameter&)> change)
{
    return MK::IActionRef(new ParamAction(component, index, std::move(change)));
}

}  // namespace host::actions
