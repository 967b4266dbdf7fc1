/*
 * Works out a parameter's value at any time from its static value or its keyframes, with the type
 * deciding the number of components and whether values may blend. ValueAt expects the keyframes in
 * ascending order of time, as PutKeyframe leaves them.
 */
#include "model/ParameterTypes.h"

#include <cmath>

namespace host::model {
namespace {

ParameterValue Widened(ParameterValue value, std::size_t width)
{
    // Fills up with zeros or cuts off the excess, so ValueAt can index both ends of a blend: {0.5}
    // as a point becomes {0.5, 0.0}.
    value.resize(width, 0.0);
    return value;
}

}  // namespace

std::size_t ValueWidth(std::int32_t type)
{
    if (type == kParamColor)
        return 4;
    if (type == kParamPoint)
        return 2;
    return 1;
}

bool IsWholeNumberType(std::int32_t type)
{
    return type == kParamSlider || type == kParamCombo || type == kParamTrackCombo || type == kParamTimecode;
}

bool IsSteppedType(std::int32_t type)
{
    return type == kParamCheckbox || type == kParamCheckboxAlt || type == kParamCombo || type == kParamTrackCombo;
}

ParameterValue ValueAt(Parameter const& parameter, std::int64_t ticks)
{
    std::size_t const width = ValueWidth(parameter.type);
    std::vector<Keyframe> const& keys = parameter.keyframes;
    if (keys.empty())
        return Widened(parameter.value, width);
    if (ticks <= keys.front().ticks)
        return Widened(keys.front().value, width);
    if (ticks >= keys.back().ticks)
        return Widened(keys.back().value, width);
    std::size_t next = 1;
    // Stops inside the list, because the last key is known to be later than ticks.
    while (keys[next].ticks <= ticks)
        ++next;
    Keyframe const& before = keys[next - 1];
    Keyframe const& after = keys[next];
    ParameterValue const from = Widened(before.value, width);
    // A stepped type holds its value even when the keyframe itself says linear.
    if (before.interpolation == Interpolation::kHold || IsSteppedType(parameter.type))
        return from;
    ParameterValue const to = Widened(after.value, width);
    // The divisor is above zero, as before is at or ahead of ticks and after is past it. From 10
    // at time 0 to 20 at time 100, time 25 gives a share of 0.25 and 12.5, which a whole-number
    // type rounds to 13.
    double const share = static_cast<double>(ticks - before.ticks) / static_cast<double>(after.ticks - before.ticks);
    ParameterValue value(width);
    for (std::size_t i = 0; i < width; ++i) {
        value[i] = from[i] + (to[i] - from[i]) * share;
        if (IsWholeNumberType(parameter.type))
            value[i] = std::round(value[i]);
    }
    return value;
}

}  // namespace host::model
