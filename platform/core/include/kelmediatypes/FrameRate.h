#pragma once

#include <cstdint>
#include <limits>

namespace kelmediatypes {

inline constexpr std::int64_t kTicksPerSecond = 254016000000;

// A frame rate, held as the duration of one frame in ticks.
class FrameRate {
public:
    constexpr FrameRate() noexcept = default;
    constexpr explicit FrameRate(std::int64_t ticksPerFrame) noexcept : mTicksPerFrame(ticksPerFrame) {}

    // numerator/denominator frames per second, e.g. (30000, 1001); rounded to whole ticks.
    // A rate that is not positive gives kFrameRate_Zero.
    static FrameRate FromFramesPerSecond(std::int64_t numerator, std::int64_t denominator = 1) noexcept;

    constexpr std::int64_t GetTicksPerFrame() const noexcept { return mTicksPerFrame; }
    // 0.0 for kFrameRate_Zero and for a duration that is not positive.
    double GetFramesPerSecond() const noexcept;

    friend constexpr bool operator==(FrameRate a, FrameRate b) noexcept { return a.mTicksPerFrame == b.mTicksPerFrame; }
    friend constexpr bool operator!=(FrameRate a, FrameRate b) noexcept { return !(a == b); }

private:
    std::int64_t mTicksPerFrame = std::numeric_limits<std::int64_t>::max();
};

// The rate of no frames: a frame never ends (largest signed 64-bit duration).
inline constexpr FrameRate kFrameRate_Zero {std::numeric_limits<std::int64_t>::max()};
inline constexpr FrameRate kFrameRate_VideoNTSC {kTicksPerSecond * 1001 / 30000};  // 29.97
inline constexpr FrameRate kFrameRate_Video30 {kTicksPerSecond / 30};
inline constexpr FrameRate kFrameRate_VideoPAL {kTicksPerSecond / 25};
inline constexpr FrameRate kFrameRate_Video24 {kTicksPerSecond / 24};
inline constexpr FrameRate kFrameRate_Film23976 {kTicksPerSecond * 1001 / 24000};
inline constexpr FrameRate kFrameRate_Video50 {kTicksPerSecond / 50};
inline constexpr FrameRate kFrameRate_Video60 {kTicksPerSecond / 60};
inline constexpr FrameRate kFrameRate_VideoNTSC60 {kTicksPerSecond * 1001 / 60000};  // 59.94
inline constexpr FrameRate kFrameRate_Audio48000 {kTicksPerSecond / 48000};
inline constexpr FrameRate kFrameRate_Audio44100 {kTicksPerSecond / 44100};

}  // namespace kelmediatypes
