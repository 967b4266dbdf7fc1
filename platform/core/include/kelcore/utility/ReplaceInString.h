#pragma once

#include <vector>

#include "kelcore/UTF16String.h"

namespace kelcore::utility {

// Puts argument texts into the placeholders of text, in one left-to-right pass.
// A placeholder is '%' followed by the longest run of decimal digits; when that number k is in
// 1..args.size() the placeholder is replaced by args[k-1]. Numbers take all their digits:
// with 12 arguments "%12" is the twelfth, with 3 arguments "%12" is left as it stands (it is
// not "%1" followed by "2"). Leading zeros belong to the number ("%01" is 1). Any other '%'
// (no digits after it, number 0, number out of range) stays as it is, and so do its digits.
// "%%" is not an escape: each '%' is looked at by itself. Inserted texts are never scanned
// again, so an argument holding "%1" stays literally "%1". An empty list returns text unchanged.
UTF16String ReplaceInString(UTF16String const& text, std::vector<UTF16String> const& args);

}  // namespace kelcore::utility
