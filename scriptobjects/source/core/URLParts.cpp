#include "URLParts.h"

namespace VlObjects {

namespace {

bool isSchemeChar(char16_t c, bool first)
{
    bool alpha = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return alpha || (!first && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
}

// Cuts text at the first of the characters; the part from it (without it) goes to tail.
std::u16string cutAt(std::u16string& text, char16_t mark, std::u16string& tail, bool& had)
{
    auto pos = text.find(mark);
    had = pos != std::u16string::npos;
    if (!had) {
        tail.clear();
        return text;
    }
    tail = text.substr(pos + 1);
    return text.substr(0, pos);
}

}  // namespace

bool URLParts::parse(std::u16string const& text, URLParts& out)
{
    out = URLParts();
    for (char16_t c : text)
        if (c < 0x21 || c == 0x7F)
            return false;
    std::u16string rest = text;
    // scheme
    std::size_t colon = rest.find(u':');
    if (colon != std::u16string::npos && colon > 0) {
        bool scheme = true;
        for (std::size_t i = 0; i < colon && scheme; ++i)
            scheme = isSchemeChar(rest[i], i == 0);
        if (scheme) {
            out.scheme = rest.substr(0, colon);
            rest = rest.substr(colon + 1);
        }
    }
    bool had = false;
    std::u16string tail;
    // fragment, query, parameter (in that order of cutting from the end)
    std::u16string beforeFragment = cutAt(rest, u'#', tail, had);
    if (had)
        out.fragment = tail;
    rest = beforeFragment;
    std::u16string beforeQuery = cutAt(rest, u'?', tail, had);
    if (had)
        out.query = tail;
    rest = beforeQuery;
    // authority
    if (rest.compare(0, 2, u"//") == 0) {
        out.hasAuthority = true;
        std::size_t end = rest.find(u'/', 2);
        out.location = rest.substr(2, end == std::u16string::npos ? std::u16string::npos : end - 2);
        rest = end == std::u16string::npos ? std::u16string() : rest.substr(end);
        std::u16string hostPort = out.location;
        auto at = hostPort.rfind(u'@');
        if (at != std::u16string::npos) {
            std::u16string userInfo = hostPort.substr(0, at);
            hostPort = hostPort.substr(at + 1);
            auto sep = userInfo.find(u':');
            out.user = userInfo.substr(0, sep);
            if (sep != std::u16string::npos)
                out.password = userInfo.substr(sep + 1);
        }
        std::size_t portMark = hostPort.rfind(u':');
        bool bracketed = !hostPort.empty() && hostPort[0] == u'[';
        if (portMark != std::u16string::npos && (!bracketed || hostPort.find(u']') < portMark)) {
            std::u16string digits = hostPort.substr(portMark + 1);
            hostPort = hostPort.substr(0, portMark);
            if (!digits.empty()) {
                long port = 0;
                for (char16_t c : digits) {
                    if (c < u'0' || c > u'9' || port > 65535)
                        return false;
                    port = port * 10 + (c - u'0');
                }
                if (port > 65535)
                    return false;
                out.port = port;
            }
        }
        out.host = hostPort;
    }
    std::u16string path = cutAt(rest, u';', tail, had);
    if (had)
        out.parameter = tail;
    out.path = path;
    out.decomposable = !out.scheme.empty() && (out.hasAuthority || (!out.path.empty() && out.path[0] == u'/'));
    return true;
}

}  // namespace VlObjects
