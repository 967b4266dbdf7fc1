/*
 * Converts text between UTF-8, UTF-16, ASCII and wide strings, and numbers to and from UTF-16
 * text. The text converters do not fail on bad input: each ill-formed piece becomes U+FFFD and the
 * walk goes on, while number parsing is strict and reports false. UTF-16 is read by one decoder
 * that hands code points to a sink, and the append helpers write code points out. Numbers pass
 * through to_chars and from_chars on byte buffers, so the process locale plays no part. No mutable
 * state is shared, so the calls may come in any order.
 */
#include "kelcore/utility/StringConversion.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kelcore::utility {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate. Nothing is checked here, so callers
// put U+FFFD in place of bad values first.
void AppendUTF16(UTF16String& out, char32_t cp)
{
    if (cp >= 0x10000) {
        // U+1F600 becomes 0xF600 here; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<UTF16Char>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<UTF16Char>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<UTF16Char>(cp));
    }
}

// The lead byte tells the length and each later byte carries six bits: U+20AC takes the three-byte
// branch and becomes E2 82 AC. As in AppendUTF16, the value must be valid already.
void AppendUTF8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsSurrogate(char32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// Walks UTF-16 units, combining valid surrogate pairs; unpaired surrogates become U+FFFD.
template <class Sink>
void DecodeUTF16(UTF16String const& text, Sink sink)
{
    std::size_t const n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t unit = text[i];
        // A high surrogate at the very end fails the i + 1 < n test and falls to the replacement,
        // as does one not followed by a low surrogate. Only that one unit is used up then, and the
        // next is decoded on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            sink(0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            sink(IsSurrogate(unit) ? kReplacement : unit);
        }
    }
}

// All or nothing: the first unit above 0x7F drops what was gathered. An empty text also returns an
// empty string but with ok true, so callers must test ok and not the result.
std::string ToAscii(UTF16String const& text, bool& ok)
{
    std::string ascii;
    ascii.reserve(text.size());
    ok = true;
    for (UTF16Char unit : text) {
        if (unit > 0x7F) {
            ok = false;
            return {};
        }
        ascii.push_back(static_cast<char>(unit));
    }
    return ascii;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The span of the number within text according to flags, with a leading '+' dropped
// (from_chars takes no plus sign); false when the text cannot be a number.
bool NumberSpan(std::string const& text, unsigned flags, char const*& first, char const*& last)
{
    // Both pointers lead into text, which must therefore outlive them; ParseNumber keeps it in a
    // local.
    first = text.data();
    last = text.data() + text.size();
    if (flags & kNumberParse_SkipBlanks) {
        while (first < last && IsBlank(*first))
            ++first;
        while (last > first && IsBlank(last[-1]))
            --last;
    }
    if (first < last && *first == '+') {
        ++first;
        // Without this test "+-5" would lose its plus and be read as -5. A plain "-5" does not
        // enter this block, since from_chars takes the minus itself.
        if (first < last && (*first == '-' || *first == '+'))
            return false;
    }
    // False for an empty text, a lone "+", and a text of blanks when blanks are skipped.
    return first < last;
}

// The whole span must be one number in the range of T. The caller's value is written only on
// success, so a default set beforehand survives a failure.
template <class T>
bool ParseNumber(UTF16String const& text, T& value, unsigned flags)
{
    bool ascii = false;
    std::string const narrow = ToAscii(text, ascii);
    char const* first = nullptr;
    char const* last = nullptr;
    if (!ascii || !NumberSpan(narrow, flags, first, last))
        return false;
    T parsed {};
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        // The general format takes both 2.5 and 25e-1, and also "inf" and "nan", so a successful
        // parse may yield a value that is not finite.
        result = std::from_chars(first, last, parsed, std::chars_format::general);
    } else {
        result = std::from_chars(first, last, parsed, 10);
    }
    // The error code covers a missing number and one out of range, such as 3000000000 for 32 bits.
    // The pointer test refuses trailing text: "12abc" stops after the 2.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = parsed;
    return true;
}

template <class T>
UTF16String IntegerToString(T value)
{
    // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
    // room and its error code needs no test.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return AsciiToUTF16(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

UTF16String NonFiniteText(double value)
{
    // NaN must be tested first: it compares false with 0 and would otherwise come out as "inf".
    if (std::isnan(value))
        return u"nan";
    return value < 0 ? u"-inf" : u"inf";
}

}  // namespace

UTF16String UTF8to16(std::string const& utf8)
{
    return UTF8to16(utf8.data(), utf8.size());
}

UTF16String UTF8to16(char const* utf8, std::size_t length)
{
    UTF16String out;
    if (!utf8)
        return out;
    // Enough for any input, since no step writes more units than it reads bytes; a four-byte
    // sequence gives two units.
    out.reserve(length);
    auto const* s = reinterpret_cast<unsigned char const*>(utf8);
    std::size_t i = 0;
    while (i < length) {
        unsigned char const lead = s[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte; the narrower ranges
        // exclude overlong forms, surrogates and values above U+10FFFF.
        int count = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t cp = 0;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
        // 0x80.
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 4;
            cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Reached by stray continuation bytes, 0xC0, 0xC1 and everything from 0xF5 up. One
            // byte is replaced at a time.
            out.push_back(static_cast<UTF16Char>(kReplacement));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < count; ++k, ++j) {
            unsigned char const lo = k == 1 ? low : 0x80;
            unsigned char const hi = k == 1 ? high : 0xBF;
            if (j >= length || s[j] < lo || s[j] > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (s[j] & 0x3F);
        }
        // An incomplete sequence is replaced as a whole; the byte that broke it starts anew.
        AppendUTF16(out, complete ? cp : kReplacement);
        // j is at least i + 1, so the loop moves on even when the second byte is wrong. For E2 82
        // 41 it stops at 41, giving one U+FFFD and then "A"; for E0 80 it stops at 80, which then
        // gets a U+FFFD of its own.
        i = j;
    }
    return out;
}

std::string UTF16toStdString(UTF16String const& text)
{
    std::string out;
    out.reserve(text.size());
    DecodeUTF16(text, [&out](char32_t cp) { AppendUTF8(out, cp); });
    return out;
}

// Keeps the length: each byte from 0x80 up becomes its own U+FFFD. UTF-8 text with other than
// ASCII characters must go through UTF8to16 instead.
UTF16String AsciiToUTF16(char const* ascii, std::size_t length)
{
    UTF16String out;
    if (!ascii)
        return out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Where char is signed, a byte above 0x7F would be negative and pass the test below 0x80
        // without this cast.
        auto const byte = static_cast<unsigned char>(ascii[i]);
        out.push_back(static_cast<UTF16Char>(byte < 0x80 ? byte : kReplacement));
    }
    return out;
}

UTF16String AsciiToUTF16(char const* ascii)
{
    return ascii ? AsciiToUTF16(ascii, std::char_traits<char>::length(ascii)) : UTF16String();
}

UTF16String StdToUTF16(std::string const& text)
{
    return UTF8to16(text);
}
UTF16String StdToUTF16String(std::string const& text)
{
    return UTF8to16(text);
}

static_assert(sizeof(wchar_t) == 4, "wide texts are UTF-32 on this platform");

UTF16String WcharToUTF16(std::wstring const& text)
{
    UTF16String out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // A negative wchar_t turns into a huge value here, which the upper bound then catches.
        auto const cp = static_cast<char32_t>(wc);
        AppendUTF16(out, (cp > 0x10FFFF || IsSurrogate(cp)) ? kReplacement : cp);
    }
    return out;
}

std::wstring UTF16ToWchar(UTF16String const& text)
{
    std::wstring out;
    out.reserve(text.size());
    DecodeUTF16(text, [&out](char32_t cp) { out.push_back(static_cast<wchar_t>(cp)); });
    return out;
}

UTF16String NumberToString(int value)
{
    return IntegerToString(value);
}
UTF16String NumberToString(unsigned int value)
{
    return IntegerToString(value);
}
UTF16String NumberToString(std::int64_t value)
{
    return IntegerToString(value);
}
UTF16String NumberToString(std::uint64_t value)
{
    return IntegerToString(value);
}

// Gives the shortest text that reads back as the same double, in whichever notation is shorter:
// 0.1 gives "0.1" and 1e100 gives "1e+100".
UTF16String NumberToString(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return AsciiToUTF16(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

// Builds fixed notation first, then pads, trims and signs it, and turns to scientific only when
// the finished text is longer than maxLength. NaN and the infinities ignore all the options.
UTF16String NumberToString(
    double value, int minIntegerDigits, int fractionDigits, unsigned flags, std::size_t maxLength)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // The clamp keeps the fixed form inside the buffer: a sign, 309 digits, the point and 60
    // decimals make 371 characters. A higher limit needs a larger buffer.
    int const precision = fractionDigits < 0 ? 0 : (fractionDigits > 60 ? 60 : fractionDigits);
    int const minDigits = minIntegerDigits < 0 ? 0 : (minIntegerDigits > 60 ? 60 : minIntegerDigits);

    char buffer[400];  // the largest double in fixed form has 309 integer digits
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    std::string text(buffer, result.ptr);

    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    // Looks at the rounded digits and not at value: -0.001 with two decimals is "-0.00" by now and
    // loses its sign.
    if (digits.find_first_not_of("0.") == std::string::npos)
        negative = false;  // no "-0.00"

    std::size_t point = digits.find('.');
    std::size_t integerDigits = point == std::string::npos ? digits.size() : point;
    if (integerDigits < static_cast<std::size_t>(minDigits)) {
        // Counts only the digits before the point, and the sign is added later: 7.5 with three
        // digits asked for becomes 007.5.
        digits.insert(0, static_cast<std::size_t>(minDigits) - integerDigits, '0');
    }
    // The test for a point keeps whole numbers intact; without it 100 would shrink to 1. With it
    // 2.500 becomes 2.5, and 3.00 becomes "3." and then 3.
    if ((flags & kNumberFormat_TrimTrailingZeros) && digits.find('.') != std::string::npos) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (!digits.empty() && digits.back() == '.')
            digits.pop_back();
    }
    std::string sign = negative ? "-" : ((flags & kNumberFormat_ForceSign) ? "+" : "");
    text = sign + digits;

    // The limit picks the notation and does not cut the text: the scientific form is neither
    // padded nor trimmed, and its length is not tested again. With two decimals and a limit of 8,
    // 1234567 is too long as "1234567.00" and becomes "1.23e+06".
    if (text.size() > maxLength) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
        text.assign(buffer, result.ptr);
        if ((flags & kNumberFormat_ForceSign) && value >= 0)
            text.insert(0, "+");
    }
    return AsciiToUTF16(text.data(), text.size());
}

bool StringToNumber(UTF16String const& text, double& value, unsigned flags)
{
    return ParseNumber(text, value, flags);
}
bool StringToNumber(UTF16String const& text, std::int32_t& value, unsigned flags)
{
    return ParseNumber(text, value, flags);
}
bool StringToNumber(UTF16String const& text, std::int64_t& value, unsigned flags)
{
    return ParseNumber(text, value, flags);
}

// A text that is no number gives 0.0, just as "0" does; callers who must tell them apart need an
// overload that returns bool.
double StringToNumber(UTF16String const& text, unsigned flags)
{
    double value = 0.0;
    return ParseNumber(text, value, flags) ? value : 0.0;
}

}  // namespace kelcore::utility
