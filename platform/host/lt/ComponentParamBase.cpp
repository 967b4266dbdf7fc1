/*
 * Implements the shared part of the parameter wrappers: finding the parameter, reading it, listing
 * its keyframes and editing it. Reads go through Find, which resolves the parameter afresh at each
 * call. The setters go through EditParameter, which resolves it again in the state being edited.
 * Actions and setters alike hand the wrapper's edit key to HostModel::Edit, which is what ties
 * them to one undo step.
 */
#include "lt/ComponentParamBase.h"

#include <boost/make_shared.hpp>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IComponent.h"
#include "mk/IComponentParam.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "mk/actions/ModelAction.h"
#include "model/Describe.h"
#include "model/HostModel.h"
#include "model/ParameterEdits.h"
#include "model/ParameterTypes.h"

namespace LT {
namespace {

// The counter is shared by all wrappers and raised before use, so the keys run "parameter edit 1",
// "parameter edit 2" and so on.
std::string NewEditKey()
{
    static std::uint64_t wrappers = 0;
    return "parameter edit " + std::to_string(++wrappers);
}

}  // namespace

ComponentParamBase::ComponentParamBase(MK::ISequenceRef const& sequence, MK::IComponentRef const& component,
    MK::IComponentParamRef const& param, std::int32_t keyframeType)
    : mSequence(sequence), mComponent(component), mParam(param), mKeyframeType(keyframeType), mEditKey(NewEditKey())
{
}

ComponentParamBase::~ComponentParamBase() = default;

// Null when the reference has no model view, when the view belongs to another component, or when
// the component or index no longer exists. With three parameters, index 2 is found and index 3
// gives null.
host::model::Parameter const* ComponentParamBase::Find() const
{
    host::views::ModelView const* const view = host::views::ViewBehind(mParam.Get());
    if (!view || view->Entry() != host::views::EntryOf(mComponent))
        return nullptr;
    host::model::Component const* const component = host::model::HostModel::Instance().FindComponent(view->Entry());
    return component && view->Index() < component->params.size() ? &component->params[view->Index()] : nullptr;
}

host::model::ParameterValue ComponentParamBase::ValueAt(kelmediatypes::TickTime time) const
{
    host::model::Parameter const* const parameter = Find();
    return parameter ? host::model::ValueAt(*parameter, time.GetTicks()) : host::model::ParameterValue();
}

void ComponentParamBase::GetKeyframes(
    kelmediatypes::TickTime start, kelmediatypes::TickTime end, KeyframeList& list) const
{
    host::model::Parameter const* const parameter = Find();
    if (!parameter)
        return;
    // Every keyframe is tested, with no early stop, and matches keep the parameter's own order.
    // For a range of 10 to 30, keys at 10 and 30 are listed and one at 31 is not. Entries are
    // appended, so what the list already holds stays.
    for (host::model::Keyframe const& key : parameter->keyframes) {
        if (key.ticks < start.GetTicks() || key.ticks > end.GetTicks())
            continue;
        list.push_back({boost::make_shared<ListedKeyframe>(kelmediatypes::TickTime(key.ticks), mKeyframeType)});
    }
}

void ComponentParamBase::ExecuteAction(
    MK::IActionRef const& action, kelcore::UTF16String const& id, kelcore::UTF16String const& name)
{
    host::HostLog::Instance().Record("LT::ComponentParamBase::ExecuteAction",
        {kelcore::utility::UTF16toStdString(id), kelcore::utility::UTF16toStdString(name),
            mParam ? kelcore::utility::UTF16toStdString(mParam->GetName()) : std::string()});
    host::model::HostModel::Instance().Edit(mEditKey,
        [&action](host::model::ProjectState& state) { return host::actions::Perform(action, state); });
}

// Logs first, so a refused edit is recorded too. The view check comes before the edit because the
// lambda dereferences the view for its index.
void ComponentParamBase::EditParameter(char const* call, std::function<bool(host::model::Parameter&)> const& change)
{
    host::model::HostModel& model = host::model::HostModel::Instance();
    host::views::ModelView const* const view = host::views::ViewBehind(mParam.Get());
    host::model::EntryId const component = host::views::EntryOf(mComponent);
    host::HostLog::Instance().Record(call,
        {host::model::Describe(model.Project(), component),
            view ? kelcore::utility::UTF16toStdString(mParam->GetName()) : std::string()});
    if (!view || view->Entry() != component)
        return;
    model.Edit(mEditKey, [&](host::model::ProjectState& state) {
        // The parameter is looked up in the state passed to the edit, not through Find, which
        // returns a const pointer from the model. A missing parameter or a change that returns
        // false makes the edit report false.
        host::model::Parameter* const parameter = host::model::ParameterIn(state, component, view->Index());
        return parameter && change(*parameter);
    });
}

void ComponentParamBase::SetValueAt(char const* call, kelmediatypes::TickTime time, host::model::ParameterValue value)
{
    EditParameter(call, [&](host::model::Parameter& parameter) {
        // The minimum keyframe distance is passed along in ticks, the same unit as the time.
        return host::model::SetValueAt(parameter, time.GetTicks(), value, MK::kMinKeyframeDistance.GetTicks());
    });
}

void ComponentParamBase::SetTimeVaryingAt(char const* call, bool timeVarying, kelmediatypes::TickTime time)
{
    EditParameter(call, [&](host::model::Parameter& parameter) {
        return host::model::SetTimeVarying(parameter, timeVarying, time.GetTicks());
    });
}

}  // namespace LT
