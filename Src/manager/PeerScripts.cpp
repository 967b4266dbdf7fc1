/*
 * Writes the scripts that the host sends to its peers. Texts from outside pass through QuotedText
 * before they are placed between quotes, so they cannot end the literal early; numbers are written
 * as they are. The results are UTF-8, and SendScript can wrap another script as a literal inside
 * its own.
 */
#include "PeerScripts.h"

#include "kelcore/utility/StringConversion.h"

namespace VN::peerscripts {
namespace {

// UTF-8 of U+2028 and U+2029, which end a line inside older engines' literals.
char const kLineSeparator[] = "\xE2\x80\xA8";
char const kParagraphSeparator[] = "\xE2\x80\xA9";
// Both separators are three bytes long, so one length serves both comparisons.
constexpr std::size_t kSeparatorLength = 3;

std::string Utf8(kelcore::UTF16String const& text)
{
    return kelcore::utility::UTF16toStdString(text);
}

std::string Quoted(kelcore::UTF16String const& text)
{
    return QuotedText(Utf8(text), '\'');
}

}  // namespace

// Gives the inside of a literal; the caller adds the quotes and must pass the same quote character
// here. The other kind of quote is left alone: with '\'' the text it's "x" becomes it\'s "x".
std::string QuotedText(std::string const& utf8, char quote)
{
    std::string out;
    // Leaves an eighth spare for escapes, so 800 bytes reserve 900; a text with more escapes still
    // grows as needed.
    out.reserve(utf8.size() + utf8.size() / 8);
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        char const c = utf8[at];
        // Near the end, compare looks at just the bytes that are left, which cannot equal three,
        // so no length check is needed. After a match, at moves on by two and the loop adds the
        // third.
        if (utf8.compare(at, kSeparatorLength, kLineSeparator) == 0) {
            out += "\\u2028";
            at += kSeparatorLength - 1;
        } else if (utf8.compare(at, kSeparatorLength, kParagraphSeparator) == 0) {
            out += "\\u2029";
            at += kSeparatorLength - 1;
        } else if (c == '\\' || c == quote) {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\0') {
            // Two hex digits rather than \0, which would merge with a digit after it into an octal
            // escape.
            out += "\\x00";
        } else {
            out += c;
        }
    }
    return out;
}

std::string OpenSlideShowScript(kelcore::UTF16String const& path)
{
    return "open_slideshow('" + Quoted(path) + "');";
}

std::string OpenInEditorScript(kelcore::UTF16String const& file)
{
    return "var a = new Array ('" + Quoted(file) + "');new_file('full', a);";
}

std::string UserNotificationBody(std::string const& event)
{
    return "GNSUserEventNotify('" + QuotedText(event, '\'') + "')";
}

// Both parts stand in double quotes, so they are escaped for those. A body with escapes of its own
// gets a second layer, which the engine removes when it reads the literal.
std::string SendScript(std::string const& target, std::string const& body)
{
    return "var bt = new TressilTalk(); bt.target = \"" + QuotedText(target, '"') + "\"; bt.body = \""
        + QuotedText(body, '"') + "\"; bt.onResult = function( msg ) { return eval(msg.body); }; bt.send();";
}

std::string ManualJobScript(std::string const& hostEndpoint, std::vector<int> const& ids,
    std::vector<kelcore::UTF16String> const& parameters, int first, int second)
{
    std::string script = "app.domanual('" + QuotedText(hostEndpoint, '\'') + "',[[";
    for (std::size_t index = 0; index < ids.size(); ++index) {
        // Starts a new inner array at each multiple of the group size. If that were 2, the ids 1,
        // 2, 3 would give [[1,2],[3]]; no ids give [[]].
        if (index > 0)
            script += index % kManualJobGroupSize == 0 ? "],[" : ",";
        script += std::to_string(ids[index]);
    }
    script += "]],[";
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        if (index > 0)
            script += ',';
        script += "'" + Quoted(parameters[index]) + "'";
    }
    script += "]," + std::to_string(first) + "," + std::to_string(second) + ");";
    return script;
}

std::string MediaSlideShowScript(std::vector<kelcore::UTF16String> const& paths)
{
    std::string script = "var a = new Array (";
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (index > 0)
            script += ',';
        script += "new Array('" + Quoted(paths[index]) + "', '')";
    }
    script += ");make_creation('slideShow',a)";
    return script;
}

// The ids travel as one text joined by '#': 7 and 12 give SrdLabelFace('7#12');
std::string LabelFacesScript(std::vector<int> const& faceIDs)
{
    std::string script = "SrdLabelFace('";
    for (std::size_t index = 0; index < faceIDs.size(); ++index) {
        if (index > 0)
            script += '#';
        script += std::to_string(faceIDs[index]);
    }
    script += "');";
    return script;
}

}  // namespace VN::peerscripts
