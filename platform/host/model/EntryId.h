#pragma once

#include <cstdint>

namespace host::model {

// Every entry of the model has an id that the process never gives out twice, so a view that
// names a removed entry finds nothing instead of another entry. Undo steps keep the ids.
using EntryId = std::uint64_t;
inline constexpr EntryId kNoEntry = 0;

}  // namespace host::model
