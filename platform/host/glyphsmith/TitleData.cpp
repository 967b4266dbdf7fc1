/*
 * Turns a title into lines of text and back: a header, then one line per field with a key, a blank
 * and a value. Writer and reader must change together, since the reader wants exactly the keys the
 * writer puts out. Reading is all or nothing: one bad line or value refuses the whole title. The
 * order of the fields does not matter to the reader.
 */
#include "glyphsmith/TitleData.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "kelcore/utility/StringConversion.h"

namespace Glyphsmith {
namespace {

using kelcore::utility::NumberToString;
using kelcore::utility::UTF16toStdString;
using kelcore::utility::UTF8to16;

// The reader compares the whole first line with this, so changing it makes titles already stored
// unreadable.
constexpr char const* kHeader = "glyphsmith-title 1";

// A text on one line: backslashes and line ends escaped.
std::string Escaped(kelcore::UTF16String const& text)
{
    std::string out;
    // Goes byte by byte through UTF-8, where the bytes of longer characters are all above 127 and
    // cannot be mistaken for a backslash or line end. An "a", a line feed and a "b" become four
    // characters: a, backslash, n, b.
    for (char const c : UTF16toStdString(text)) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Reverses Escaped and gives none for an escape that Escaped does not produce.
std::optional<kelcore::UTF16String> Unescaped(std::string const& line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the line has no
        // partner and makes the text invalid.
        if (++i == line.size())
            return std::nullopt;
        char const next = line[i];
        if (next == '\\')
            out += '\\';
        else if (next == 'n')
            out += '\n';
        else if (next == 'r')
            out += '\r';
        else
            return std::nullopt;
    }
    return UTF8to16(out);
}

std::string Number(double value)
{
    return UTF16toStdString(NumberToString(value));
}

// Refuses infinities and NaN as well as text that is no number, so a title read back has only
// finite measures.
std::optional<double> FiniteNumber(std::string const& text)
{
    double value = 0.0;
    if (!kelcore::utility::StringToNumber(UTF8to16(text), value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> FlagOf(std::string const& text)
{
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

}  // namespace

NF::BinaryData WriteTitleData(TitleContent const& title)
{
    host::model::TitleProperties const& look = title.properties;
    std::string out = std::string(kHeader) + "\n";
    // Escaping keeps a text with line breaks on one line; a raw break would start a false field.
    // An empty text still leaves the blank after its key, which the reader needs.
    out += "text " + Escaped(title.text) + "\n";
    out += "fontFamily " + Escaped(look.fontFamily) + "\n";
    out += "fontStyle " + Escaped(look.fontStyle) + "\n";
    out += std::string("bold ") + (look.bold ? "1" : "0") + "\n";
    out += std::string("italic ") + (look.italic ? "1" : "0") + "\n";
    out += "size " + Number(look.size) + "\n";
    out += "leading " + Number(look.leading) + "\n";
    out += "kerning " + Number(look.kerning) + "\n";
    out += std::string("underline ") + (look.underline ? "1" : "0") + "\n";
    out += "alignment " + std::to_string(look.alignment) + "\n";
    out += "animation " + Escaped(look.animation) + "\n";
    out += "motion " + std::to_string(static_cast<std::int32_t>(look.motion)) + "\n";
    NF::BinaryData data;
    data.Assign(out);
    return data;
}

std::optional<TitleContent> ReadTitleData(NF::BinaryData const& data)
{
    std::istringstream in(data.AsString());
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return std::nullopt;
    std::map<std::string, std::string> fields;
    // The line feed after the last field does not produce an extra empty line here; an empty line
    // between fields is refused.
    while (std::getline(in, line)) {
        std::size_t const blank = line.find(' ');
        // Only the first blank separates, so "fontFamily Some Sans" gives the value "Some Sans".
        // emplace reports false for a key already present, so a repeated field is refused.
        if (blank == std::string::npos || !fields.emplace(line.substr(0, blank), line.substr(blank + 1)).second)
            return std::nullopt;
    }
    char const* const kKeys[] = {"text", "fontFamily", "fontStyle", "bold", "italic", "size", "leading", "kerning",
        "underline", "alignment", "animation", "motion"};
    // Map keys are unique, so twelve entries with all twelve keys present leave no room for an
    // unknown one. A new field must be added to this list too.
    if (fields.size() != std::size(kKeys))
        return std::nullopt;
    for (char const* key : kKeys)
        if (fields.count(key) == 0)
            return std::nullopt;

    // The checks above proved that each key exists, so operator[] does not insert an empty value.
    auto const text = Unescaped(fields["text"]);
    auto const family = Unescaped(fields["fontFamily"]);
    auto const style = Unescaped(fields["fontStyle"]);
    auto const animation = Unescaped(fields["animation"]);
    auto const bold = FlagOf(fields["bold"]);
    auto const italic = FlagOf(fields["italic"]);
    auto const underline = FlagOf(fields["underline"]);
    auto const size = FiniteNumber(fields["size"]);
    auto const leading = FiniteNumber(fields["leading"]);
    auto const kerning = FiniteNumber(fields["kerning"]);
    std::int32_t alignment = 0;
    bool const alignmentRead = kelcore::utility::StringToNumber(UTF8to16(fields["alignment"]), alignment);
    std::int32_t motion = 0;
    // The range is tested before the cast below, so a number outside kStill to kCrawl never
    // becomes a TitleMotion.
    bool const motionRead = kelcore::utility::StringToNumber(UTF8to16(fields["motion"]), motion)
        && motion >= static_cast<std::int32_t>(host::model::TitleMotion::kStill)
        && motion <= static_cast<std::int32_t>(host::model::TitleMotion::kCrawl);
    if (!text || !family || !style || !animation || !bold || !italic || !underline || !size || !leading || !kerning
        || !alignmentRead || !motionRead)
        return std::nullopt;

    // Filled only after every value has passed, so the optionals can be read without further
    // tests.
    TitleContent title;
    title.text = *text;
    title.properties.fontFamily = *family;
    title.properties.fontStyle = *style;
    title.properties.bold = *bold;
    title.properties.italic = *italic;
    title.properties.size = *size;
    title.properties.leading = *leading;
    title.properties.kerning = *kerning;
    title.properties.underline = *underline;
    title.properties.alignment = alignment;
    title.properties.animation = *animation;
    title.properties.motion = static_cast<host::model::TitleMotion>(motion);
    return title;
}

}  // namespace Glyphsmith
