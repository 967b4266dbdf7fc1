/*
 * Creates, parses, prints and hashes 16-byte GUIDs. Both text types go through one Parse template,
 * with TryParse reporting failure as an empty optional and FromString turning it into an
 * exception. Printing gives upper-case digits without braces, a form that Parse reads back to the
 * same bytes.
 */
#include "kelcore/utility/Guid.h"

#include <random>
#include <stdexcept>

namespace kelcore::utility {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Takes char32_t so that a UTF-16 unit is compared at full value; narrowing it first could turn a
// foreign character into a digit. Returns -1 for anything that is no hex digit.
int HexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Text positions of the hyphens in the 8-4-4-4-12 grouping.
bool IsHyphenPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

template <class Text>
std::optional<Guid> Parse(Text const& input)
{
    std::size_t first = 0;
    std::size_t size = input.size();
    // Braces are accepted only as a pair: 36 characters plus two make 38, and parsing then starts
    // at index 1.
    if (size == 38 && input[0] == '{' && input[37] == '}') {
        first = 1;
        size = 36;
    }
    if (size != 36)
        return std::nullopt;
    Guid::Bytes bytes {};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36; ++i) {
        char32_t const c = static_cast<char32_t>(input[first + i]);
        if (IsHyphenPosition(i)) {
            if (c != '-')
                return std::nullopt;
            continue;
        }
        int const high = HexValue(c);
        // Reading one character ahead stays within the 36, because the digit groups all have even
        // length and a pair never straddles a hyphen or the end.
        int const low = HexValue(static_cast<char32_t>(input[first + i + 1]));
        if (high < 0 || low < 0)
            return std::nullopt;
        // Two digits make one byte: "7F" gives 7 << 4 | 15, which is 127.
        bytes[byte++] = static_cast<std::uint8_t>(high << 4 | low);
        // Skips the low digit; the loop's own increment skips the high one.
        ++i;
    }
    return Guid(bytes);
}

}  // namespace

Guid Guid::Create()
{
    // One device per thread, since concurrent calls on a shared std::random_device are not
    // guaranteed to be free of data races.
    static thread_local std::random_device device;
    Bytes bytes {};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t const word = device();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Replaces the high four bits and keeps the random low ones: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Replaces the top two bits: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text)
{
    return Parse(text);
}
std::optional<Guid> Guid::TryParse(UTF16String const& text)
{
    return Parse(text);
}

Guid Guid::FromString(std::string_view text)
{
    if (auto guid = TryParse(text))
        return *guid;
    // At most 64 characters of the input are quoted, which bounds the message length.
    throw std::invalid_argument("not a GUID text: " + std::string(text.substr(0, 64)));
}

Guid Guid::FromString(UTF16String const& text)
{
    if (auto guid = TryParse(text))
        return *guid;
    throw std::invalid_argument("not a GUID text");
}

std::string Guid::AsStdString() const
{
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < mBytes.size(); ++i) {
        // Byte indexes, not text positions: four bytes are eight digits, so the first hyphen lands
        // at position 8.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kHexDigits[mBytes[i] >> 4]);
        text.push_back(kHexDigits[mBytes[i] & 0x0F]);
    }
    return text;
}

UTF16String Guid::AsString() const
{
    std::string const text = AsStdString();
    // Widening char by char is enough because the text holds only ASCII digits, letters and
    // hyphens.
    return UTF16String(text.begin(), text.end());
}

bool Guid::IsNull() const noexcept
{
    for (std::uint8_t b : mBytes) {
        if (b != 0)
            return false;
    }
    return true;
}

}  // namespace kelcore::utility

std::size_t std::hash<kelcore::utility::Guid>::operator()(kelcore::utility::Guid const& guid) const noexcept
{
    std::size_t hash = 1469598103934665603ull;
    for (std::uint8_t b : guid.GetBytes())
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}
