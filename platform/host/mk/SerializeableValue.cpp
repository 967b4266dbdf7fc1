/*
 * Converts the model's typed values to and from machine text. The Result overloads back
 * SerializeableValue's Assign from text and write the output only after the whole text has been
 * accepted, so a failed parse keeps the old value. The Format functions back ToUTF8String, and the
 * float pair uses the classic locale so that the decimal point does not follow the user's
 * settings.
 */
#include "mk/SerializeableValue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <limits>

#include "kelcore/utility/StringConversion.h"

namespace MK {

namespace Conversion {

bool Result(char const* text, unsigned int& value)
{
    // strtoull would skip leading blanks and accept a sign, so the first character must be a
    // digit; "-5", "+5" and empty text are refused.
    if (!text || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long const parsed = std::strtoull(text, &end, 10);
    // errno catches what overflows the parse, the limit what overflows the result: with a 32-bit
    // unsigned int, 4294967295 passes and 4294967296 fails. "12a" fails on its leftover character.
    if (errno != 0 || *end != '\0' || parsed > std::numeric_limits<unsigned int>::max())
        return false;
    value = static_cast<unsigned int>(parsed);
    return true;
}

bool Result(char const* text, bool& value)
{
    if (!text)
        return false;
    // The comparison is exact, so "True" is refused.
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0) {
        value = true;
        return true;
    }
    if (std::strcmp(text, "false") == 0 || std::strcmp(text, "0") == 0) {
        value = false;
        return true;
    }
    return false;
}

bool Result(char const* text, UTF8Text& value)
{
    if (!text)
        return false;
    value.assign(reinterpret_cast<unsigned char const*>(text), std::strlen(text));
    return true;
}

bool Result(char const* text, long long& value)
{
    // Empty text has to be caught here: strtoll would leave end on the terminator and the text
    // would pass as 0.
    if (!text || *text == '\0' || *text == ' ')
        return false;
    errno = 0;
    char* end = nullptr;
    long long const parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// Read in the C locale, as every machine text of the model is written.
bool Result(char const* text, float& value)
{
    if (!text || *text == '\0')
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double parsed = 0.0;
    in >> parsed;
    // Reading must have run to the end of the text: "1,5" stops at the comma and "1.5 " at the
    // blank, so both fail.
    if (in.fail() || !in.eof())
        return false;
    value = static_cast<float>(parsed);
    return true;
}

}  // namespace Conversion

std::string SerializeableTraits<unsigned int>::Format(unsigned int value)
{
    return std::to_string(value);
}

std::string SerializeableTraits<long long>::Format(long long value)
{
    return std::to_string(value);
}

// Twelve significant digits of the widened value, trailing zeros dropped ("%1.*lg").
std::string SerializeableTraits<float>::Format(float value)
{
    constexpr int kPrecision = 12;
    constexpr std::size_t kBufferSize = 512;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Widening shows the float's stored value: 0.1f becomes 0.10000000149, while 1.5f stays 1.5.
    out << std::setprecision(kPrecision) << static_cast<double>(value);
    std::string text = out.str();
    if (text.size() >= kBufferSize)
        text.resize(kBufferSize - 1);
    return text;
}

namespace {

UTF8Text ToUTF8(kelcore::UTF16String const& text)
{
    std::string const utf8 = kelcore::utility::UTF16toStdString(text);
    return UTF8Text(utf8.begin(), utf8.end());
}

}  // namespace

// The base holds the converted text under tag 11, so this holder and a plain
// SerializeableValue<UTF8Text> can be assigned to each other.
SerializeableValue<kelcore::UTF16String>::SerializeableValue(kelcore::UTF16String const& text)
    : SerializeableValue<UTF8Text>(ToUTF8(text))
{
}

kelcore::UTF16String SerializeableValue<kelcore::UTF16String>::GetText() const
{
    UTF8Text const& text = GetValue();
    return kelcore::utility::UTF8to16(std::string(text.begin(), text.end()));
}

}  // namespace MK
