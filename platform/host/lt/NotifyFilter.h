#pragma once

#include <functional>

#include "kelmediatypes/TickTime.h"
#include "mk/ICompoundAction.h"
#include "mk/Refs.h"

namespace LT {

// The host's notice of parameter changes: it tells the panels that show a component's parameters,
// and may add the changes that follow from one (dependent parameters) to the edit's compound action.
class NotifyFilter {
public:
    // What the host does on a changed parameter beyond noting it: tests set it to add to the
    // compound or to fail. Empty by default.
    using Reaction = std::function<void(MK::ICompoundActionRef& compound)>;
    static void SetChangedParamReaction(Reaction reaction);

    NotifyFilter();
    ~NotifyFilter();
    NotifyFilter(NotifyFilter const&) = delete;
    NotifyFilter& operator=(NotifyFilter const&) = delete;

    // Called while the new value is applied; compound is the edit's, to add to.
    void ChangedParam(kelmediatypes::TickTime time, MK::IComponentRef const& component,
        MK::IComponentParamRef const& param, MK::ICompoundActionRef& compound);
    void UpdateParamsUI(kelmediatypes::TickTime time, MK::IComponentRef const& component);
};

}  // namespace LT
