#pragma once

#include <cstdint>

namespace kelcore {

// 32-bit status of entry points and component queries: 0 is success; failures are codes such as
// 0xA00F0003 cast to this type (so they read as negative numbers).
using Result = std::int32_t;

inline constexpr Result kSuccess = 0;

}  // namespace kelcore
