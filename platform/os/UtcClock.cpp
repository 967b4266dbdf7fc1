#include "UtcClock.h"

#include <ctime>

namespace vnos {

namespace {
const std::uint64_t kSecondsFrom1904To1970 = 2082844800ULL;
}

UtcDateTime UtcClock::now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    UtcDateTime result;
    result.secondsSince1904 = (static_cast<std::uint64_t>(now.tv_sec) + kSecondsFrom1904To1970) & 0xFFFFFFFFFFFFULL;
    result.fraction = static_cast<std::uint16_t>((static_cast<std::uint64_t>(now.tv_nsec) << 16) / 1000000000ULL);
    return result;
}

}  // namespace vnos
