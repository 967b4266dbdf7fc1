#pragma once

#include <cstdint>
#include <limits>

#include "kelmediatypes/FrameRate.h"

namespace kelmediatypes {

// A point or length in time in ticks (kTicksPerSecond per second), signed 64-bit.
// Arithmetic saturates instead of overflowing: results stay within [-kTime_Max, kTime_Max],
// so kTime_Invalid (the smallest value) is never produced by arithmetic.
class TickTime {
public:
    constexpr TickTime() noexcept = default;
    constexpr explicit TickTime(std::int64_t ticks) noexcept : mTicks(ticks) {}

    // seconds × kTicksPerSecond, truncated toward zero. Not-a-number gives kTime_Invalid;
    // infinite or too large values saturate at ±kTime_Max.
    static TickTime FromSeconds(double seconds) noexcept;

    constexpr std::int64_t GetTicks() const noexcept { return mTicks; }
    double ToSeconds() const noexcept { return static_cast<double>(mTicks) / static_cast<double>(kTicksPerSecond); }

    // This time plus frames × the rate's frame duration.
    TickTime AddFrames(std::int64_t frames, FrameRate const& rate) const noexcept;
    // Number of whole frames of the rate in this time, rounded toward minus infinity, so a
    // time inside a frame gives that frame's index. 0 when the rate has no positive duration.
    std::int64_t ToFrame64(FrameRate const& rate) const noexcept;
    std::int64_t ToFrame(FrameRate const& rate) const noexcept { return ToFrame64(rate); }

    TickTime& operator+=(TickTime other) noexcept;
    TickTime& operator-=(TickTime other) noexcept;
    friend TickTime operator+(TickTime a, TickTime b) noexcept { return a += b; }
    friend TickTime operator-(TickTime a, TickTime b) noexcept { return a -= b; }
    TickTime operator-() const noexcept;

    friend constexpr bool operator==(TickTime a, TickTime b) noexcept { return a.mTicks == b.mTicks; }
    friend constexpr bool operator!=(TickTime a, TickTime b) noexcept { return a.mTicks != b.mTicks; }
    friend constexpr bool operator<(TickTime a, TickTime b) noexcept { return a.mTicks < b.mTicks; }
    friend constexpr bool operator>(TickTime a, TickTime b) noexcept { return a.mTicks > b.mTicks; }
    friend constexpr bool operator<=(TickTime a, TickTime b) noexcept { return a.mTicks <= b.mTicks; }
    friend constexpr bool operator>=(TickTime a, TickTime b) noexcept { return a.mTicks >= b.mTicks; }

private:
    std::int64_t mTicks = 0;
};

inline constexpr TickTime kTime_Zero {0};
inline constexpr TickTime kTime_Max {std::numeric_limits<std::int64_t>::max()};
inline constexpr TickTime kTime_Invalid {std::numeric_limits<std::int64_t>::min()};
inline constexpr TickTime kTime_OneSecond {kTicksPerSecond};

}  // namespace kelmediatypes
