/*
 * Converts between UTF-16 text, which a String holds, and UTF-8 bytes, and offers a few searches
 * and cuts on that text. The constructors that take UTF-8 run through decode(), and encode() goes
 * the other way; both build their output one code point at a time with the append helpers.
 * Malformed input does not fail in either direction: each bad sequence becomes U+FFFD. The encoder
 * argument is accepted but ignored, since UTF-8 is the one encoding find() can answer.
 */
#include "VlCore/String.h"
#include <cstring>

namespace VlCore {

namespace {

// Picks the shortest form by range, so the output is not overlong. U+20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. Surrogates and values above
// 0x10FFFF are not checked here; encode() replaces lone surrogates before it calls.
void appendUTF8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Splits a code point above 0xFFFF into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
// upper ten bits give D83D and lower ten DE00. The caller must have ruled out surrogates and
// values above 0x10FFFF.
void appendUTF16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

Encoder const* Encoder::find(char const* name)
{
    // One shared object, built on the first call, so the pointer handed out stays valid and is the
    // same for every accepted spelling.
    static Encoder const utf8("UTF-8");
    if (!name)
        return nullptr;
    // The match is exact: these three spellings are known, and "Utf-8" for instance falls through
    // to null.
    if (std::strcmp(name, "UTF-8") == 0 || std::strcmp(name, "utf-8") == 0 || std::strcmp(name, "UTF8") == 0)
        return &utf8;
    // getSystem() calls back into find(), but with a name matched above, so the recursion ends
    // after one step.
    if (std::strcmp(name, "system") == 0)
        return getSystem();
    return nullptr;
}

Encoder const* Encoder::getSystem()
{
    // The system encoding of this platform is UTF-8.
    return find("UTF-8");
}

String::String(char16_t const* text)
{
    // A null pointer leaves the text empty; assigning null to a std::u16string would be undefined.
    if (text)
        mText = text;
}

// Takes exactly length units, so zero units inside the text are kept.
String::String(char16_t const* text, std::size_t length) : mText(text, length) {}

String::String(char const* utf8)
{
    if (utf8)
        decode(utf8, std::strlen(utf8));
}

String::String(std::string const& utf8)
{
    // Passes the size along, so zero bytes inside the string survive, unlike in the constructor
    // that measures with strlen.
    decode(utf8.data(), utf8.size());
}

std::string String::encode(Encoder const*) const
{
    std::string out;
    // A lower bound for the size: each unit yields at least one byte if the text is ASCII, and
    // other text makes the buffer grow.
    out.reserve(mText.size());
    for (std::size_t i = 0; i < mText.size(); ++i) {
        char32_t c = mText[i];
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600, and the extra ++i keeps the low half from being read
        // again.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < mText.size() && mText[i + 1] >= 0xDC00 && mText[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (mText[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form, so U+FFFD stands in for it.
            c = 0xFFFD;
        }
        appendUTF8(out, c);
    }
    return out;
}

void String::decode(char const* bytes, Encoder const* encoder)
{
    // A null pointer counts as zero bytes and so empties the string.
    decode(bytes, bytes ? std::strlen(bytes) : 0, encoder);
}

void String::decode(char const* bytes, std::size_t length, Encoder const*)
{
    // Old text goes first: decoding replaces the content and does not append to it.
    mText.clear();
    auto const* s = reinterpret_cast<unsigned char const*>(bytes);
    std::size_t i = 0;
    while (i < length) {
        unsigned char b = s[i];
        char32_t cp;
        // The number of continuation bytes the lead byte announces; the lead byte's own payload
        // bits start off cp.
        std::size_t need;
        if (b < 0x80) {
            cp = b;
            need = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            need = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            need = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            need = 3;
        } else {
            // A stray continuation byte or a lead of 0xF8 and above: one U+FFFD for this byte,
            // then decoding starts afresh at the next.
            appendUTF16(mText, 0xFFFD);
            ++i;
            continue;
        }
        // j ends as need + 1 when the sequence is complete. Otherwise it is the count of bytes
        // that did belong together, which the error branch skips.
        std::size_t j = 1;
        for (; j <= need; ++j) {
            if (i + j >= length || (s[i + j] & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        // A value that would have fitted a shorter form is refused: C0 80 decodes to 0, below
        // 0x80, and becomes one U+FFFD.
        bool overlong = (need == 1 && cp < 0x80) || (need == 2 && cp < 0x800) || (need == 3 && cp < 0x10000);
        if (j <= need || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            appendUTF16(mText, 0xFFFD);
            // A broken sequence gives up its valid prefix and no more, so the offending byte is
            // read again. In E2 82 41 the loop stops at j = 2, one U+FFFD is written, and 41 is
            // then decoded as "A".
            i += (j <= need) ? j : need + 1;
            continue;
        }
        appendUTF16(mText, cp);
        i += need + 1;
    }
}

// Cuts the text before the first ch off the front and returns it, dropping the separator: "a/b/c"
// split at "/" returns "a" and leaves "b/c". Without a separator the whole text is returned and
// this string becomes empty, so callers can loop until empty(). A trailing separator therefore
// yields no last empty piece.
String String::split(char16_t ch)
{
    auto pos = mText.find(ch);
    if (pos == std::u16string::npos) {
        String all(std::move(mText));
        // A moved-from string has an unspecified value; callers test for empty(), so it is cleared
        // outright.
        mText.clear();
        return all;
    }
    String before(mText.substr(0, pos));
    mText.erase(0, pos + 1);
    return before;
}

// Answers an index in UTF-16 units, or -1. A start beyond the end finds nothing, and an empty what
// matches at from itself if that lies within the text.
std::ptrdiff_t String::find(String const& what, std::size_t from) const
{
    auto pos = mText.find(what.mText, from);
    return pos == std::u16string::npos ? -1 : std::ptrdiff_t(pos);
}

String String::toLowerCase() const
{
    std::u16string out = mText;
    // Changes the 26 ASCII capitals alone; other letters stay as they are, so the length does not
    // change and no locale plays a part.
    for (auto& c : out)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return String(std::move(out));
}

}  // namespace VlCore
