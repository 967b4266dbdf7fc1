/*
 * Converts between frames per second and the stored ticks per frame.
 */
#include "kelmediatypes/FrameRate.h"

namespace kelmediatypes {

FrameRate FrameRate::FromFramesPerSecond(std::int64_t numerator, std::int64_t denominator) noexcept
{
    if (numerator <= 0 || denominator <= 0)
        return kFrameRate_Zero;
    // The product can exceed 64 bits for a large denominator, hence the 128-bit arithmetic.
    __int128 const scaled = static_cast<__int128>(kTicksPerSecond) * denominator;
    // Adding half the divisor rounds to nearest: 13 fps gives 19539692307.69, stored as
    // 19539692308.
    __int128 const ticks = (scaled + numerator / 2) / numerator;
    // A rate too fast for the tick resolution gets the shortest positive duration.
    if (ticks <= 0)
        return FrameRate(1);
    if (ticks > std::numeric_limits<std::int64_t>::max())
        return kFrameRate_Zero;
    return FrameRate(static_cast<std::int64_t>(ticks));
}

double FrameRate::GetFramesPerSecond() const noexcept
{
    if (mTicksPerFrame <= 0 || *this == kFrameRate_Zero)
        return 0.0;
    return static_cast<double>(kTicksPerSecond) / static_cast<double>(mTicksPerFrame);
}

}  // namespace kelmediatypes
