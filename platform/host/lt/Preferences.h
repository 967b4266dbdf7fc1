#pragma once

#include "kelcore/utility/ImmutableString.h"

namespace LT {

// How the timeline renders its previews: 0 draft, 1 high; an unsigned int.
inline kelcore::utility::ImmutableString const kPrefsRenderQuality(u"LT.RenderQuality");

}  // namespace LT
