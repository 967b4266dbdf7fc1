#pragma once
// How much memory the engine's heap may take: a setting, with a default that fits scripts
// handling a whole project.
#include <cstddef>

namespace VlCore::detail {

// VN_SCRIPT_HEAP_MB (whole mebibytes, at least kLeastHeapMegabytes) when set and valid; else
// kDefaultHeapBytes, or the machine's memory where that is less.
std::size_t scriptHeapLimit();

constexpr std::size_t kDefaultHeapBytes = std::size_t {2} << 30;
constexpr std::size_t kLeastHeapMegabytes = 16;
constexpr char const* kHeapLimitVariable = "VN_SCRIPT_HEAP_MB";

}  // namespace VlCore::detail
