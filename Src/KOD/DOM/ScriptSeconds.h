#pragma once

#include <stdexcept>

#include "kelmediatypes/TickTime.h"

namespace KVR::DOM {

// A time in seconds from a script that no tick count can hold (not a number, infinite, or
// beyond the signed 64-bit range of ticks).
class TimeOutOfRangeException : public std::range_error {
public:
    TimeOutOfRangeException();
};

// Script seconds as ticks: exactly 0.0 (or -0.0) gives 0, anything else seconds x 254016000000
// in double precision truncated toward zero. Throws TimeOutOfRangeException for a value that
// has no tick count.
kelmediatypes::TickTime TicksFromScriptSeconds(double seconds);

}  // namespace KVR::DOM
