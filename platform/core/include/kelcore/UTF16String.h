#pragma once

#include <string>

namespace kelcore {

// The host's 16-bit text: UTF-16 code units, surrogate pairs for characters above U+FFFF.
using UTF16Char = char16_t;
using UTF16String = std::basic_string<UTF16Char>;

}  // namespace kelcore
