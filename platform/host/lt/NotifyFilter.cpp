/*
 * Records notices about changed parameters and lets a settable reaction take part in the edit that
 * caused them. The filter objects hold no data: the reaction is shared by the whole process, so
 * setting it affects every NotifyFilter.
 */
#include "lt/NotifyFilter.h"

#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IComponent.h"
#include "mk/IComponentParam.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/HostModel.h"

namespace LT {
namespace {

// The function-local static is built on first use, so the reaction can be set from any other
// static initialiser.
NotifyFilter::Reaction& ChangedParamReaction()
{
    static NotifyFilter::Reaction reaction;
    return reaction;
}

std::string ComponentText(MK::IComponentRef const& component)
{
    return host::model::Describe(host::model::HostModel::Instance().Project(), host::views::EntryOf(component));
}

}  // namespace

void NotifyFilter::SetChangedParamReaction(Reaction reaction)
{
    ChangedParamReaction() = std::move(reaction);
}

NotifyFilter::NotifyFilter() = default;
NotifyFilter::~NotifyFilter() = default;

void NotifyFilter::ChangedParam(kelmediatypes::TickTime time, MK::IComponentRef const& component,
    MK::IComponentParamRef const& param, MK::ICompoundActionRef& compound)
{
    host::HostLog::Instance().Record("LT::NotifyFilter::ChangedParam",
        {std::to_string(time.GetTicks()), ComponentText(component),
            param ? kelcore::utility::UTF16toStdString(param->GetName()) : std::string()});
    // Calling an empty std::function throws, hence the test. What the reaction itself throws
    // passes on to the code applying the edit.
    if (ChangedParamReaction())
        ChangedParamReaction()(compound);
}

void NotifyFilter::UpdateParamsUI(kelmediatypes::TickTime time, MK::IComponentRef const& component)
{
    host::HostLog::Instance().Record(
        "LT::NotifyFilter::UpdateParamsUI", {std::to_string(time.GetTicks()), ComponentText(component)});
}

}  // namespace LT
