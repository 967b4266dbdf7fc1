/*
 * Builds the two comment lines of a launch notice, passing both texts through the escaping so that
 * neither can break out of its line.
 */
#include "TressilTalkLaunchNotice.h"

namespace TressilTalkUtils {

VlObjects::SoString escapeLineTerminators(const VlObjects::SoString& text)
{
    VlObjects::SoString escaped;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.text());
    for (long i = 0; i < text.length(); ++i) {
        const unsigned char c = bytes[i];
        if (c == '\n') {
            escaped << "\\n";
        } else if (c == '\r') {
            escaped << "\\r";
        } else if (c == '\\') {
            // Keeps the result unambiguous: a backslash followed by n in the text becomes two
            // backslashes and n, a line feed one backslash and n.
            escaped << "\\\\";
        } else if (c == 0xE2 && i + 2 < text.length() && bytes[i + 1] == 0x80
            && (bytes[i + 2] == 0xA8 || bytes[i + 2] == 0xA9)) {
            escaped << (bytes[i + 2] == 0xA8 ? "\\u2028" : "\\u2029");
            // The separator takes three bytes in UTF-8 and the loop adds the third step.
            i += 2;
        } else {
            escaped << static_cast<char>(c);
        }
    }
    return escaped;
}

VlObjects::SoString launchNoticeBody(const VlObjects::SoString& pingKey, const VlObjects::SoString& params)
{
    VlObjects::SoString body("// ");
    body << escapeLineTerminators(pingKey) << '\n' << "// " << escapeLineTerminators(params) << '\n';
    return body;
}

}  // namespace TressilTalkUtils
