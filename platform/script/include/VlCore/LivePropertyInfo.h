#pragma once
#include <cstdint>

namespace VlCore {

// Kinds in the low bits of a property row's flags.
enum LivePropertyFlags : std::uint32_t {
    kLiveReadOnly = 0x01,
    kLiveReadWrite = 0x02,
    kLiveMethod = 0x05,
    kLiveKindMask = 0x0F,
    kLiveHidden = 0x80,  // not listed by enumeration
};

// One row of a static property table; a row with a null name ends the table.
struct LivePropertyInfo {
    char const* name;
    std::int32_t id;
    std::uint32_t flags;
    char const* type;  // signature or type text shown for the member; may be null
};

}  // namespace VlCore
