#include "lt/ComponentParamBase.h"

#include <boost/make_shared.hpp>

#include "mk/IComponent.h"
#include "mk/IComponentParam.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ParameterTypes.h"

namespace LT {

ComponentParamBase::ComponentParamBase(MK::ISequenceRef const& sequence, MK::IComponentRef const& component,
    MK::IComponentParamRef const& param, std::int32_t keyframeType)
    : mSequence(sequence), mComponent(component), mParam(param), mKeyframeType(keyframeType)
{
}

ComponentParamBase::~ComponentParamBase() = default;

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
    for (host::model::Keyframe const& key : parameter->keyframes) {
        if (key.ticks < start.GetTicks() || key.ticks > end.GetTicks())
            continue;
        list.push_back({boost::make_shared<ListedKeyframe>(kelmediatypes::TickTime(key.ticks), mKeyframeType)});
    }
}

}  // namespace LT
