/*
 * Rewrites UTF-8 text so that it can stand in an XML 1.0 document. ToXmlText steps through the
 * string by the length Decode reports, copying the original bytes of a well-formed, allowed
 * character and putting in the replacement character otherwise.
 */
#include "mk/XmlText.h"

#include <cstddef>
#include <cstdint>

namespace MK {
namespace {

constexpr char const kReplacement[] = "\xEF\xBF\xBD";
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character at pos and its length in bytes; kNoCharacter for a malformed sequence (length 1).
char32_t Decode(std::string const& text, std::size_t pos, std::size_t& length)
{
    auto const lead = static_cast<unsigned char>(text[pos]);
    // Malformed input keeps this length, so decoding resumes at the very next byte and each byte
    // skipped this way gets its own replacement.
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t count = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kNoCharacter;
    }
    if (pos + count >= text.size())
        return kNoCharacter;
    for (std::size_t i = 1; i <= count; ++i) {
        auto const next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return kNoCharacter;
        c = (c << 6) | (next & 0x3F);
    }
    // Refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (c < minimum)
        return kNoCharacter;
    length = count + 1;
    return c;
}

}  // namespace

std::string ToXmlText(std::string const& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t length = 1;
        char32_t const c = Decode(utf8, pos, length);
        // A surrogate passes Decode but fails here: ED A0 80 gives 0xD800 with length 3, hence one
        // replacement.
        if (c != kNoCharacter && IsXmlCharacter(c))
            out.append(utf8, pos, length);
        else
            out += kReplacement;
        pos += length;
    }
    return out;
}

}  // namespace MK
