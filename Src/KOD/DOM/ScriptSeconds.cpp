#include "DOM/ScriptSeconds.h"

#include <cmath>

namespace KVR::DOM {
namespace {

// 2^63: the first magnitude a signed 64-bit tick count cannot hold.
constexpr double kTickLimit = 9223372036854775808.0;

}  // namespace

TimeOutOfRangeException::TimeOutOfRangeException() : std::range_error("Time out of range") {}

kelmediatypes::TickTime TicksFromScriptSeconds(double seconds)
{
    if (seconds == 0.0)
        return kelmediatypes::kTime_Zero;
    double const ticks = std::trunc(seconds * static_cast<double>(kelmediatypes::kTicksPerSecond));
    if (!(std::fabs(ticks) < kTickLimit))
        throw TimeOutOfRangeException();
    return kelmediatypes::TickTime(static_cast<std::int64_t>(ticks));
}

}  // namespace KVR::DOM
