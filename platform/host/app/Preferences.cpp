/*
 * Holds one preference store for the whole process and hands it out through MK::GetBackend, unless
 * the host plays one without a back end.
 */
#include "app/Preferences.h"

#include "mk/Backend.h"

namespace host {
namespace {

struct State {
    kelcore::classref::InterfaceRef<PropertySet> store {new PropertySet(Preferences::kWarningStation)};
    bool present = true;
};

State& TheState()
{
    static auto* state = new State;
    return *state;
}

}  // namespace

PropertySet& Preferences::Store()
{
    return *TheState().store;
}

void Preferences::SetPresent(bool present)
{
    TheState().present = present;
}

bool Preferences::IsPresent()
{
    return TheState().present;
}

// Empties the store in place, so references already handed out still reach the current store.
void Preferences::Reset()
{
    Store().Clear();
    SetPresent(true);
}

}  // namespace host

namespace MK {

// Absence hides the store but keeps its contents for when it is present again.
kelcore::classref::InterfaceRef<kelcore::classref::Unknown> GetBackend()
{
    if (!host::Preferences::IsPresent())
        return {};
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(host::Preferences::Store().GetUnknown());
}

}  // namespace MK
