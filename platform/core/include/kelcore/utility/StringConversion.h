#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kelcore/UTF16String.h"

namespace kelcore::utility {

// Text conversions. Every conversion reads exactly the input it is given and never stops early:
// a malformed UTF-8 sequence (bad lead byte, missing or stray continuation byte, overlong form,
// surrogate code point, value above U+10FFFF, truncated tail) and an unpaired UTF-16 surrogate
// each become U+FFFD, and conversion goes on with the next unit.

UTF16String UTF8to16(std::string const& utf8);
UTF16String UTF8to16(char const* utf8, std::size_t length);

// UTF-16 to UTF-8.
std::string UTF16toStdString(UTF16String const& text);

// 7-bit text, one unit per byte; bytes above 0x7F become U+FFFD. A null pointer gives "".
UTF16String AsciiToUTF16(char const* ascii, std::size_t length);
UTF16String AsciiToUTF16(char const* ascii);

// 8-bit texts of the host are UTF-8: same as UTF8to16.
UTF16String StdToUTF16(std::string const& text);
UTF16String StdToUTF16String(std::string const& text);

// Wide text (UTF-32 on this platform) to UTF-16; values that are no character become U+FFFD.
UTF16String WcharToUTF16(std::wstring const& text);
std::wstring UTF16ToWchar(UTF16String const& text);

// Number texts are written for machines: always '.' as decimal separator, no grouping,
// independent of the process locale.
UTF16String NumberToString(int value);
UTF16String NumberToString(unsigned int value);
UTF16String NumberToString(std::int64_t value);
UTF16String NumberToString(std::uint64_t value);
// Shortest text that reads back as the same double; "nan", "inf", "-inf" for the non-finite values.
UTF16String NumberToString(double value);

// Formatting flags of the fixed-point form below.
enum NumberFormatFlags : unsigned {
    kNumberFormat_None = 0,
    kNumberFormat_TrimTrailingZeros = 1,  // "1.50" becomes "1.5", "2.00" becomes "2"
    kNumberFormat_ForceSign = 2           // "+" before positive values
};

// Fixed-point form: at least minIntegerDigits digits before the separator (zero padded),
// exactly fractionDigits digits after it (rounded to nearest), shaped by flags. When that text
// would be longer than maxLength characters, the value is written in exponent form with
// fractionDigits digits instead, so a result never silently loses its magnitude.
UTF16String NumberToString(
    double value, int minIntegerDigits, int fractionDigits, unsigned flags, std::size_t maxLength);

// Parsing flags.
enum NumberParseFlags : unsigned {
    kNumberParse_Strict = 0,     // the whole text must be the number
    kNumberParse_SkipBlanks = 1  // blanks (space, tab, CR, LF) before and after the number are allowed
};

// Decimal numbers with optional sign, fraction and exponent ("-1.5e3", "+2", ".5").
// Return false (leaving value unchanged) unless the text, within the rule of flags, is one
// number that fits the type.
bool StringToNumber(UTF16String const& text, double& value, unsigned flags = kNumberParse_Strict);
bool StringToNumber(UTF16String const& text, std::int32_t& value, unsigned flags = kNumberParse_Strict);
bool StringToNumber(UTF16String const& text, std::int64_t& value, unsigned flags = kNumberParse_Strict);
// As above, giving the number, or 0.0 when the text is none.
double StringToNumber(UTF16String const& text, unsigned flags);

}  // namespace kelcore::utility
