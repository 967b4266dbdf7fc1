#pragma once

#include <cstddef>
#include <cstdint>

#include "model/ProjectState.h"

namespace host::model {

// The component layer's parameter kinds.
enum ParameterType : std::int32_t {
    kParamNone = 0,
    kParamSlider = 1,
    kParamFloatSlider = 2,
    kParamAngle = 3,
    kParamCheckbox = 4,
    kParamColor = 5,
    kParamPoint = 6,
    kParamCombo = 7,
    kParamDoubleFloatSlider = 8,
    kParamButton = 9,
    kParamText = 10,
    kParamGroup = 11,
    kParamCustom = 12,
    kParamTrackCombo = 13,
    kParamTimecode = 14,
    kParamLabel = 15,
    kParamCheckboxAlt = 16
};

// How many numbers a value of the kind has: 4 for a colour, 2 for a point, else 1.
std::size_t ValueWidth(std::int32_t type);
// Whether the kind holds whole numbers (their interpolated values round to the nearest).
bool IsWholeNumberType(std::int32_t type);
// Whether values of the kind only step from keyframe to keyframe.
bool IsSteppedType(std::int32_t type);

// The value at a time: the static value without keyframes; before the first keyframe its value,
// after the last the last one's; between two, the earlier one's when it holds, else the straight
// line between them. Missing numbers read as 0.
ParameterValue ValueAt(Parameter const& parameter, std::int64_t ticks);

}  // namespace host::model
