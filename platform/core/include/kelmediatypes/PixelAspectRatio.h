#pragma once

#include <cstdint>

namespace kelmediatypes {

// The shape of a pixel: width over height, as a fraction (square pixels are 1/1).
struct PixelAspectRatio {
    std::uint32_t numerator = 1;
    std::uint32_t denominator = 1;
};

}  // namespace kelmediatypes
