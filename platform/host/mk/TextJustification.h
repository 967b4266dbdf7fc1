#pragma once

#include <cstdint>

namespace MK {

// How the lines of a text are aligned.
enum TextJustification : std::int32_t {
    kTextJustification_Left = 1,
    kTextJustification_Center = 2,
    kTextJustification_Right = 3,
};

}  // namespace MK
