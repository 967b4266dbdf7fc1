/*
 * Tick arithmetic that stops at the ends of the 64-bit range instead of wrapping round. Sums are
 * formed in 128 bits, then clamped and stored.
 */
#include "kelmediatypes/TickTime.h"

#include <cmath>

namespace kelmediatypes {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t Saturate(__int128 value)
{
    if (value > kMax)
        return kMax;
    // The range is symmetric: the lowest 64-bit value also becomes -kMax, so a clamped result can
    // be negated without loss.
    if (value < -kMax)
        return -kMax;
    return static_cast<std::int64_t>(value);
}

}  // namespace

TickTime TickTime::FromSeconds(double seconds) noexcept
{
    if (std::isnan(seconds))
        return kTime_Invalid;
    double const ticks = std::trunc(seconds * static_cast<double>(kTicksPerSecond));
    // 2^63 is the first double beyond the range; everything below converts exactly.
    if (ticks >= 9223372036854775808.0)
        return kTime_Max;
    if (ticks <= -9223372036854775808.0)
        return TickTime(-kMax);
    return TickTime(static_cast<std::int64_t>(ticks));
}

TickTime TickTime::AddFrames(std::int64_t frames, FrameRate const& rate) const noexcept
{
    return TickTime(Saturate(static_cast<__int128>(mTicks) + static_cast<__int128>(frames) * rate.GetTicksPerFrame()));
}

std::int64_t TickTime::ToFrame64(FrameRate const& rate) const noexcept
{
    std::int64_t const perFrame = rate.GetTicksPerFrame();
    // Also keeps the division below from dividing by zero.
    if (perFrame <= 0)
        return 0;
    std::int64_t quotient = mTicks / perFrame;
    // Integer division rounds toward zero, but frames need the floor. At 10 ticks per frame, tick
    // -1 gives quotient 0 and is lowered to frame -1, while tick -10 divides evenly and stays at
    // -1.
    if (mTicks % perFrame != 0 && mTicks < 0)
        --quotient;
    return quotient;
}

TickTime& TickTime::operator+=(TickTime other) noexcept
{
    mTicks = Saturate(static_cast<__int128>(mTicks) + other.mTicks);
    return *this;
}

TickTime& TickTime::operator-=(TickTime other) noexcept
{
    mTicks = Saturate(static_cast<__int128>(mTicks) - other.mTicks);
    return *this;
}

TickTime TickTime::operator-() const noexcept
{
    return TickTime(Saturate(-static_cast<__int128>(mTicks)));
}

}  // namespace kelmediatypes
