#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace host {

// The one clock of the host's event loop and of every wait: ticks of 1/60 second, unsigned
// 32-bit, wrapping at 2^32. Real mode counts from the clock's creation (steady clock); virtual
// mode moves only when advanced, so tests pass long waits without real time.
class HostClock {
public:
    static constexpr std::uint32_t kTicksPerSecond = 60;

    static HostClock& Instance();

    HostClock();

    std::uint32_t TickCount() const;

    // Virtual mode starting at startTicks.
    void UseVirtual(std::uint32_t startTicks);
    // Moves the clock on (wrapping); in real mode it shifts the real count by that much.
    void Advance(std::uint32_t ticks);
    // Back to real time, continuing from where the real count stands.
    void UseReal();
    bool IsVirtual() const;

    // Whole ticks in a duration, rounded up so nothing timed by them fires early.
    static std::uint32_t TicksForMilliseconds(std::uint64_t milliseconds);

private:
    std::uint32_t RealTicksLocked() const;

    mutable std::mutex mMutex;
    std::chrono::steady_clock::time_point mOrigin;
    bool mVirtual = false;
    std::uint32_t mVirtualTicks = 0;
    std::uint32_t mRealOffset = 0;
};

}  // namespace host
