#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"

namespace NQL {

// Result codes of the catalogue calls.
inline constexpr std::int32_t kCatalogOK = 0;
inline constexpr std::int32_t kCatalogNotFound = 1;
inline constexpr std::int32_t kCatalogBadName = -1;

// Opens a new, empty media catalogue of that name and makes it the host's.
std::int32_t OpenCatalog(kelcore::UTF16String const& name);
// Makes the catalogue of that name, opened before, the host's again.
std::int32_t ChangeCatalog(kelcore::UTF16String const& name);

}  // namespace NQL
