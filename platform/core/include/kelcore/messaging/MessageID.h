#pragma once

#include <cstdint>

namespace kelcore::messaging {

using MessageID = std::uint32_t;

// The id of a message type: 32-bit FNV-1a of the bytes of its name (offset basis 2166136261,
// prime 16777619), so ids are stable across runs and builds. A null name hashes as "".
constexpr MessageID HashMessageTypeNameToMessageID(char const* typeName) noexcept
{
    MessageID hash = 2166136261u;
    for (char const* p = typeName; p && *p; ++p) {
        hash ^= static_cast<unsigned char>(*p);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace kelcore::messaging
