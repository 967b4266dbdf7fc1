#pragma once

#include <string>

namespace MK {

// The UTF-8 text with every character XML 1.0 does not allow (controls other than tab, line
// feed and carriage return, U+FFFE, U+FFFF) and every malformed sequence replaced by U+FFFD.
std::string ToXmlText(std::string const& utf8);

}  // namespace MK
