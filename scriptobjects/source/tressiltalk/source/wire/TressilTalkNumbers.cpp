/*
 * Turns text into a double and back with std::from_chars and std::to_chars, which ignore the
 * locale, so the decimal separator stays a point.
 */
#include "TressilTalkNumbers.h"

#include <charconv>
#include <cstring>

namespace TressilTalkUtils {

double leadingNumber(const char* text)
{
    if (text == nullptr)
        return 0.0;
    // std::from_chars skips neither blanks nor a plus sign; with both passed over here, " +2.5kg"
    // yields 2.5.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    if (*text == '+')
        ++text;
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(text, text + std::strlen(text), value);
    // No number, or one out of range, gives 0.
    return read.ec == std::errc() ? value : 0.0;
}

VlObjects::SoString numberText(double value)
{
    char digits[64];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    return VlObjects::SoString(digits, written.ec == std::errc() ? written.ptr - digits : 0);
}

}  // namespace TressilTalkUtils
