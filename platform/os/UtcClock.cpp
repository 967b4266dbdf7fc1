/*
 * Tells the time since 1904 from the system clock, or from a virtual time held in process-wide
 * atomics that replaces it for all threads until cleared.
 */
#include "UtcClock.h"

#include <atomic>
#include <ctime>

namespace vnos {

namespace {
const std::uint64_t kSecondsFrom1904To1970 = 2082844800ULL;
const std::uint64_t kSecondsMask = 0xFFFFFFFFFFFFULL;

// Seconds in the upper 48 bits, the fraction in the lower 16: one atomic word.
std::atomic<bool> sVirtual(false);
std::atomic<std::uint64_t> sVirtualTime(0);
}  // namespace

UtcDateTime UtcClock::now()
{
    UtcDateTime result;
    if (sVirtual.load(std::memory_order_acquire)) {
        // One load fetches seconds and fraction together, so they cannot come from two different
        // settings.
        const std::uint64_t packed = sVirtualTime.load(std::memory_order_acquire);
        result.secondsSince1904 = packed >> 16;
        result.fraction = static_cast<std::uint16_t>(packed & 0xFFFF);
        return result;
    }
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    result.secondsSince1904 = (static_cast<std::uint64_t>(now.tv_sec) + kSecondsFrom1904To1970) & kSecondsMask;
    // Half a second, 500000000 ns, gives 32768; nanoseconds stay below one billion, so the result
    // fits 16 bits.
    result.fraction = static_cast<std::uint16_t>((static_cast<std::uint64_t>(now.tv_nsec) << 16) / 1000000000ULL);
    return result;
}

void UtcClock::setVirtual(const UtcDateTime& time)
{
    // Stored before the flag, so that a thread seeing the flag set also finds a time.
    sVirtualTime.store(((time.secondsSince1904 & kSecondsMask) << 16) | time.fraction, std::memory_order_release);
    sVirtual.store(true, std::memory_order_release);
}

void UtcClock::clearVirtual()
{
    sVirtual.store(false, std::memory_order_release);
}

}  // namespace vnos
