#pragma once
#include <cstdint>

namespace vnos {

// A UTC date-time counted from 1 January 1904: 48 bits of seconds and a
// 16-bit fraction of a second (fraction / 65536 seconds).
struct UtcDateTime {
    std::uint64_t secondsSince1904;
    std::uint16_t fraction;
};

class UtcClock {
public:
    static UtcDateTime now();

    // Test hook: while a virtual time is set, now() answers it instead of the system
    // clock, so that tests can pass long life times at once.
    static void setVirtual(const UtcDateTime& time);
    static void clearVirtual();
};

}  // namespace vnos
