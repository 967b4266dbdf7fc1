#pragma once

#include <cstdint>

#include "mk/Refs.h"

namespace Glyphsmith {

// The master clip that shows a text style of the titler's library: named after the style at
// every call, so a clip of a style that went answers as an empty clip.
MK::IMasterClipRef ClipOfStyle(std::uint32_t id);

}  // namespace Glyphsmith
