/*
 * Appends JSON straight to the caller's string, with no document in between. Each value passes
 * through StartValue, which decides on the separator from two pieces of state: the stack of open
 * brackets and the flag that a key was just written. Brackets push and pop that stack, so each
 * Begin call needs its matching End call. A refused text throws after part of it may have been
 * appended, so the output is not usable then.
 */
#include "model/JsonTextWriter.h"

#include <charconv>
#include <cmath>

#include "model/ProjectFile.h"

namespace host::model {
namespace {

constexpr std::size_t kIndent = 2;
constexpr char kHexDigits[] = "0123456789abcdef";

// The length of the UTF-8 sequence at text[at], or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char const lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could start only overlong forms, so
    // none of them may lead.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length test must come first, as it keeps the reads of the following bytes inside the
    // text. E0 80 80 fails here because its second byte is below A0.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

}  // namespace

void JsonTextWriter::BeginObject()
{
    Open('{');
}

void JsonTextWriter::EndObject()
{
    Close('}');
}

void JsonTextWriter::BeginArray()
{
    Open('[');
}

void JsonTextWriter::EndArray()
{
    Close(']');
}

JsonTextWriter& JsonTextWriter::Key(std::string_view name)
{
    // The separator goes before the key, and the flag set below then keeps the value on the same
    // line. In a new top-level object, Member("start", 5) gives a line break, two spaces and
    // "start": 5.
    StartValue();
    Quoted(name);
    mOut += ": ";
    mAfterKey = true;
    return *this;
}

void JsonTextWriter::Text(std::string_view text)
{
    StartValue();
    Quoted(text);
}

void JsonTextWriter::Quoted(std::string_view text)
{
    mOut += '"';
    for (std::size_t i = 0; i < text.size();) {
        char const c = text[i];
        auto const unit = static_cast<unsigned char>(c);
        if (unit >= 0x80) {
            std::size_t const length = SequenceLength(text, i);
            if (length == 0)
                throw ProjectFileError("project file: cannot write a text that is not UTF-8");
            // A valid sequence is copied whole and unescaped, and the index skips all its bytes so
            // that none is examined as a lead byte.
            mOut.append(text, i, length);
            i += length;
            continue;
        }
        switch (c) {
        case '"': mOut += "\\\""; break;
        case '\\': mOut += "\\\\"; break;
        case '\b': mOut += "\\b"; break;
        case '\f': mOut += "\\f"; break;
        case '\n': mOut += "\\n"; break;
        case '\r': mOut += "\\r"; break;
        case '\t': mOut += "\\t"; break;
        default:
            if (unit < 0x20) {
                mOut += "\\u00";
                mOut += kHexDigits[unit >> 4];
                mOut += kHexDigits[unit & 0xF];
            } else {
                mOut += c;
            }
        }
        ++i;
    }
    mOut += '"';
}

void JsonTextWriter::Number(std::int64_t number)
{
    StartValue();
    // The longest 64-bit integer takes 20 characters with its sign, so the conversion cannot run
    // out of room.
    char digits[24];
    auto const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    mOut.append(digits, end);
}

void JsonTextWriter::Number(double number)
{
    // Checked before StartValue, so a refused number adds neither a separator nor digits.
    if (!std::isfinite(number))
        throw ProjectFileError("project file: cannot write a number that is not finite");
    StartValue();
    char digits[32];
    // The shortest text that reads back as the same double; a whole one keeps its ".0".
    auto const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string_view const text(digits, static_cast<std::size_t>(end - digits));
    mOut += text;
    // 5.0 converts to "5" and is written as "5.0", which keeps it distinct from an integer; 0.5
    // and forms with an exponent stay as they are.
    if (text.find_first_of(".e") == std::string_view::npos)
        mOut += ".0";
}

void JsonTextWriter::Flag(bool flag)
{
    StartValue();
    mOut += flag ? "true" : "false";
}

void JsonTextWriter::Null()
{
    StartValue();
    mOut += "null";
}

void JsonTextWriter::StartValue()
{
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    // A value outside all brackets is the root of the text and gets no line break or indent.
    if (mLevels.empty())
        return;
    mOut += mLevels.back().empty ? "\n" : ",\n";
    mLevels.back().empty = false;
    Indent();
}

void JsonTextWriter::Open(char bracket)
{
    // Must run before the push: the bracket is an entry of the enclosing level, and takes its
    // separator and indent from there.
    StartValue();
    mOut += bracket;
    mLevels.push_back({});
}

void JsonTextWriter::Close(char bracket)
{
    bool const empty = mLevels.back().empty;
    // Popped before Indent, so the closing bracket lines up with the line that opened it. An empty
    // level skips the line break, which gives "{}" or "[]".
    mLevels.pop_back();
    if (!empty) {
        mOut += '\n';
        Indent();
    }
    mOut += bracket;
}

void JsonTextWriter::Indent()
{
    mOut.append(mLevels.size() * kIndent, ' ');
}

}  // namespace host::model
