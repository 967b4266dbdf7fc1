#include "js/HeapLimit.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace VlCore::detail {

namespace {

constexpr std::size_t kBytesPerMegabyte = std::size_t {1} << 20;

std::size_t machineMemory()
{
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize) : kDefaultHeapBytes;
}

// The setting's value in bytes, or 0 when it is not set or no whole number of mebibytes in range.
std::size_t configuredLimit()
{
    char const* text = std::getenv(kHeapLimitVariable);
    if (!text || !*text)
        return 0;
    errno = 0;
    char* end = nullptr;
    unsigned long long const megabytes = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || *text == '-' || megabytes < kLeastHeapMegabytes
        || megabytes > std::size_t(-1) / kBytesPerMegabyte)
        return 0;
    return std::size_t(megabytes) * kBytesPerMegabyte;
}

}  // namespace

std::size_t scriptHeapLimit()
{
    std::size_t const configured = configuredLimit();
    return configured ? configured : std::min(kDefaultHeapBytes, machineMemory());
}

}  // namespace VlCore::detail
