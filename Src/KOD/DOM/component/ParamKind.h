#pragma once

#include <cstdint>

namespace KVR::DOM {

// The parameter kinds a component's parameter reports (its type code), as far as scripts can
// read or write them; kinds not listed have no value text.
enum ParamKind : std::int32_t {
    kParamKind_Slider = 1,
    kParamKind_FloatSlider = 2,
    kParamKind_Angle = 3,
    kParamKind_Checkbox = 4,
    kParamKind_Color = 5,
    kParamKind_Point = 6,
    kParamKind_Combo = 7,
    kParamKind_DoubleFloatSlider = 8,
    kParamKind_TrackCombo = 13,
    kParamKind_Timecode = 14,
    kParamKind_CheckboxAlternate = 16
};

}  // namespace KVR::DOM
