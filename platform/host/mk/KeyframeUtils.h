#pragma once

#include <cstdint>

#include "mk/Refs.h"

namespace NF {
class KeyframeBase;
}

namespace MK {

// How a keyframe record's interpolation words read: the first word says how the value goes on to
// the next keyframe.
enum KeyframeInterpolation : std::uint32_t { kKeyframeInterpolation_Linear = 0, kKeyframeInterpolation_Hold = 1 };

namespace KeyframeUtils {

// Sets a new keyframe record's interpolation to the host's default for the parameter's kind.
void InitializeKeyframeTemporalInterpolationMode(IComponentParamRef const& param, NF::KeyframeBase& record);

}  // namespace KeyframeUtils
}  // namespace MK
