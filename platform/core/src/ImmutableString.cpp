/*
 * Converts between UTF-8 and the stored UTF-16 text.
 */
#include "kelcore/utility/ImmutableString.h"

#include "kelcore/utility/StringConversion.h"

namespace kelcore::utility {

ImmutableString::ImmutableString(std::string const& utf8) : mText(UTF8to16(utf8)) {}
// The null check comes first because std::string must not be built from null; null gives an empty
// text.
ImmutableString::ImmutableString(char const* utf8) : mText(utf8 ? UTF8to16(std::string(utf8)) : UTF16String()) {}

std::string ImmutableString::ToStdString() const
{
    return UTF16toStdString(mText);
}

}  // namespace kelcore::utility
