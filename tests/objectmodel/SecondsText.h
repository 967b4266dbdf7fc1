#pragma once

#include <cstdint>
#include <string>

#include "kelmediatypes/FrameRate.h"

// Ticks as seconds without trailing zeros ("1.5", "12"), for spans tests compare as text.
inline std::string SecondsText(std::int64_t ticks)
{
    std::string text = std::to_string(static_cast<double>(ticks) / kelmediatypes::kTicksPerSecond);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}
