/*
 * Makes byte text fit for XML content or attribute values. xmlEscaped walks the input once: ASCII
 * bytes go through a switch, while bytes from 0x80 up go to sequenceLength, which decides whether
 * an acceptable UTF-8 sequence starts there. Accepted sequences are copied unchanged.
 */
#include "TressilTalkXmlText.h"

namespace TressilTalkUtils {

namespace {

const char* const kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text (at most available bytes) that
// XML may carry; 0 when there is none.
long sequenceLength(const unsigned char* text, long available)
{
    const unsigned char lead = text[0];
    long length = 0;
    unsigned long codePoint = 0;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only values
    // past U+10FFFF, so they are refused here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to length bytes.
    if (length > available)
        return 0;
    for (long i = 1; i < length; ++i) {
        if (!isContinuation(text[i]))
            return 0;
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    // Indexed by sequence length: the lowest code point that needs that many bytes. E0 80 AF
    // decodes to 0x2F, below 0x800, and is refused as overlong.
    const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        || codePoint == 0xFFFE || codePoint == 0xFFFF)
        return 0;
    return length;
}

}  // namespace

VlObjects::SoString xmlEscaped(const VlObjects::SoString& text, bool forAttribute)
{
    VlObjects::SoString out;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.text());
    const long length = text.length();
    for (long i = 0; i < length;) {
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const long sequence = sequenceLength(bytes + i, length - i);
            if (sequence == 0) {
                out << kReplacement;
                // Only the one byte is skipped, so the next may start a sequence or be plain
                // ASCII: C3 28 gives the replacement and then an opening parenthesis.
                ++i;
            } else {
                out.append(text.text() + i, sequence);
                i += sequence;
            }
            continue;
        }
        switch (c) {
        case '&':
            out << "&amp;";
            break;
        case '<':
            out << "&lt;";
            break;
        case '>':
            out << "&gt;";
            break;
        case '"':
            out << "&quot;";
            break;
        case '\'':
            out << "&apos;";
            break;
        // Escaped in both modes, since a parser turns a bare carriage return into a line feed.
        case '\r':
            out << "&#13;";
            break;
        case '\t':
            out << (forAttribute ? "&#9;" : "\t");
            break;
        case '\n':
            out << (forAttribute ? "&#10;" : "\n");
            break;
        default:
            if (c < 0x20)
                out << kReplacement;
            else
                out << static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

}  // namespace TressilTalkUtils
