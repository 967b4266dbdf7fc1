/*
 * Reads one parameter of a component and makes the actions that edit it. Reading methods look the
 * parameter up anew through Find and leave their output alone when it is gone. The Create methods
 * change nothing themselves: they capture what the edit needs and return an action, which changes
 * the parameter only when it is performed on a project state. Records are converted to model
 * values when the action is made, so later changes to the record have no effect on it.
 */
#include <cstdint>
#include <optional>

#include "mk/IComponentParam.h"
#include "mk/IComponentParamEditor.h"
#include "mk/actions/ModelAction.h"
#include "mk/views/ModelView.h"
#include "mk/views/ParamRecords.h"
#include "mk/views/Views.h"
#include "model/ParameterEdits.h"
#include "model/ParameterTypes.h"

namespace host::views {
namespace {

using kelmediatypes::TickTime;

// One parameter of a component (the index is its position), and its editor.
class ComponentParamView : public CountedView<MK::IComponentParam, MK::IComponentParamEditor> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::Parameter const* const parameter = Find();
        return parameter ? parameter->name : kelcore::UTF16String();
    }
    std::int32_t GetParamType() const override
    {
        model::Parameter const* const parameter = Find();
        return parameter ? parameter->type : model::kParamNone;
    }
    void GetValueAt(TickTime time, std::int32_t, NF::KeyframeBase& record) const override
    {
        // The record's time is set only once its value has been filled, so a missing parameter or
        // a record FillRecord refuses leaves the time as the caller had it.
        model::Parameter const* const parameter = Find();
        if (parameter && FillRecord(parameter->type, model::ValueAt(*parameter, time.GetTicks()), record))
            record.mTime = time;
    }
    bool IsTimeVarying() const override
    {
        model::Parameter const* const parameter = Find();
        return parameter && !parameter->keyframes.empty();
    }
    bool HasKeyframeAt(TickTime time) const override
    {
        // KeyframeNear gives an optional position, and the test is whether there is one; a match
        // at position 0 counts too.
        model::Parameter const* const parameter = Find();
        return parameter && model::KeyframeNear(*parameter, time.GetTicks(), MK::kMinKeyframeDistance.GetTicks());
    }
    void FindKeyframeNear(TickTime time, TickTime distance, TickTime& found) const override
    {
        model::Parameter const* const parameter = Find();
        if (!parameter)
            return;
        // Without a keyframe in reach, found keeps the caller's value, so the caller must preset
        // it to recognise a miss.
        if (std::optional<std::size_t> const near
            = model::KeyframeNear(*parameter, time.GetTicks(), distance.GetTicks()))
            found = TickTime(parameter->keyframes[*near].ticks);
    }
    void GetKeyframe(TickTime time, NF::KeyframeBase& record) const override
    {
        model::Parameter const* const parameter = Find();
        if (!parameter)
            return;
        for (model::Keyframe const& key : parameter->keyframes) {
            // Only a keyframe at exactly this tick is read. HasKeyframeAt allows a distance, so it
            // can say yes for a time at which this method leaves the record untouched.
            if (key.ticks != time.GetTicks())
                continue;
            model::ParameterValue value = key.value;
            // Works on a copy, brought to the width of the parameter's type: if the type needs two
            // numbers and the key stores one, the second reads as 0.0.
            value.resize(model::ValueWidth(parameter->type), 0.0);
            if (!FillRecord(parameter->type, value, record))
                return;
            record.mTime = time;
            SetRecordInterpolation(record, key.interpolation);
            return;
        }
    }

    MK::IActionRef CreateSetTimeVaryingAction(bool timeVarying) override
    {
        // Only switching off does anything, by clearing the keyframes. Switching on reports no
        // change; a parameter becomes time varying when it gets its first keyframe.
        return Action(
            [timeVarying](model::Parameter& parameter) { return !timeVarying && model::ClearKeyframes(parameter); });
    }
    MK::IActionRef CreateSetStaticValueAction(NF::KeyframeBase const& record, bool) override
    {
        // A record that cannot be converted still yields an action, one that reports no change
        // when it runs.
        std::optional<model::ParameterValue> value = ValueFrom(record);
        return Action([value = std::move(value)](
                          model::Parameter& parameter) { return value && model::SetStaticValue(parameter, *value); });
    }
    MK::IActionRef CreateAddKeyframeAction(NF::KeyframeBase const& record) override
    {
        std::optional<model::Keyframe> key = KeyframeFrom(record);
        return Action(
            [key = std::move(key)](model::Parameter& parameter) { return key && model::PutKeyframe(parameter, *key); });
    }
    MK::IActionRef CreateRemoveKeyframeAction(TickTime time) override
    {
        return Action(
            [ticks = time.GetTicks()](model::Parameter& parameter) { return model::RemoveKeyframe(parameter, ticks); });
    }
    MK::IActionRef CreateInitialKeyframeAction(NF::KeyframeBase const& record, bool) override
    {
        std::optional<model::Keyframe> key = KeyframeFrom(record);
        // Whether the parameter has keyframes is checked when the action runs, not when it is
        // made. If an earlier action in the same compound has already added one, this action
        // changes nothing.
        return Action([key = std::move(key)](model::Parameter& parameter) {
            return key && parameter.keyframes.empty() && model::PutKeyframe(parameter, *key);
        });
    }
    MK::IActionRef CreateRestoreStateAction() override
    {
        // Copies the whole parameter now, so the action can bring back this state after any number
        // of later edits. A parameter already gone at this point gives an action that does
        // nothing.
        model::Parameter const* const found = Find();
        std::optional<model::Parameter> saved = found ? std::optional<model::Parameter>(*found) : std::nullopt;
        return Action([saved = std::move(saved)](model::Parameter& parameter) {
            // Returns false when the parameter already matches the copy, so that a restore without
            // effect does not count as a change to the project.
            if (!saved || (parameter.value == saved->value && SameKeyframes(parameter, *saved)))
                return false;
            parameter.value = saved->value;
            parameter.keyframes = saved->keyframes;
            return true;
        });
    }

private:
    // The pointer leads into the model's own storage, so it is used within one call and not kept.
    // The bounds check covers a component that now has fewer parameters than this view's index
    // needs.
    model::Parameter const* Find() const
    {
        model::Component const* const component = Model().FindComponent(Entry());
        return component && Index() < component->params.size() ? &component->params[Index()] : nullptr;
    }

    MK::IActionRef Action(std::function<bool(model::Parameter&)> change) const
    {
        return actions::MakeParamAction(Entry(), Index(), std::move(change));
    }

    // The model's value a record stands for, taken when the action is made: the parameter's own
    // value at the record's time when the record holds just that, else the record's value.
    std::optional<model::ParameterValue> ValueFrom(NF::KeyframeBase const& record) const
    {
        model::Parameter const* const parameter = Find();
        if (!parameter)
            return std::nullopt;
        std::optional<model::ParameterValue> value = ValueOfRecord(parameter->type, record);
        if (!value)
            return std::nullopt;
        model::ParameterValue const current = model::ValueAt(*parameter, record.mTime.GetTicks());
        // The comparison is made in the record's form, because a record may not hold a model value
        // exactly. Writing back a value that was merely read then returns the model's own number
        // instead of the converted one.
        if (AsRecordWouldHold(parameter->type, record.GetType(), current) == value)
            return current;
        // Padding waits until after the comparison, which needs the value just as the record gave
        // it.
        value->resize(model::ValueWidth(parameter->type), 0.0);
        return value;
    }
    std::optional<model::Keyframe> KeyframeFrom(NF::KeyframeBase const& record) const
    {
        std::optional<model::ParameterValue> value = ValueFrom(record);
        if (!value)
            return std::nullopt;
        // The keyframe's time comes from the record, so callers must set mTime before they ask for
        // an action.
        return model::Keyframe {record.mTime.GetTicks(), std::move(*value), InterpolationOfRecord(record)};
    }
    static bool SameKeyframes(model::Parameter const& a, model::Parameter const& b)
    {
        // Equal sizes let the loop use one index for both lists. Keyframes are compared position
        // by position and exactly, with no tolerance for time or value.
        if (a.keyframes.size() != b.keyframes.size())
            return false;
        for (std::size_t i = 0; i < a.keyframes.size(); ++i) {
            model::Keyframe const& x = a.keyframes[i];
            model::Keyframe const& y = b.keyframes[i];
            if (x.ticks != y.ticks || x.value != y.value || x.interpolation != y.interpolation)
                return false;
        }
        return true;
    }
};

}  // namespace

// Neither id nor index is checked here; a view of a parameter that does not exist answers as if it
// were gone.
MK::IComponentParamRef ViewOfComponentParam(EntryId component, std::size_t index)
{
    return MK::IComponentParamRef(new ComponentParamView(component, index));
}

}  // namespace host::views
