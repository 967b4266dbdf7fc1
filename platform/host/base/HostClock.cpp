/*
 * Keeps a tick count with two sources, the steady clock since creation plus an offset, or a stored
 * number, and one flag picks between them under the mutex. Advance changes only the source in use.
 */
#include "base/HostClock.h"

namespace host {

HostClock& HostClock::Instance()
{
    static HostClock* clock = new HostClock;
    return *clock;
}

HostClock::HostClock() : mOrigin(std::chrono::steady_clock::now()) {}

std::uint32_t HostClock::RealTicksLocked() const
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    auto const elapsed = std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now() - mOrigin);
    // Dropping the upper bits makes the count wrap at 2^32, and adding the offset wraps the same
    // way.
    return static_cast<std::uint32_t>(elapsed.count()) + mRealOffset;
}

std::uint32_t HostClock::TickCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mVirtual ? mVirtualTicks : RealTicksLocked();
}

void HostClock::UseVirtual(std::uint32_t startTicks)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mVirtual = true;
    mVirtualTicks = startTicks;
}

void HostClock::Advance(std::uint32_t ticks)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mVirtual) {
        mVirtualTicks += ticks;
    } else {
        mRealOffset += ticks;
    }
}

void HostClock::UseReal()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mVirtual = false;
}

bool HostClock::IsVirtual() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mVirtual;
}

std::uint32_t HostClock::TicksForMilliseconds(std::uint64_t milliseconds)
{
    // Adding 999 before the division rounds up: 17 ms gives 2019 / 1000 = 2 ticks, and 0 ms gives
    // 0.
    std::uint64_t const ticks = (milliseconds * kTicksPerSecond + 999) / 1000;
    return ticks > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ticks);
}

}  // namespace host
