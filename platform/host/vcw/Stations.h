#pragma once

namespace VCW {

// Change notices of the catalogue database.
inline char const* const kStation_VCWDBChangeMessages = "VCW.DBChangeMessages";

}  // namespace VCW
