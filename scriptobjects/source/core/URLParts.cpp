#include "URLParts.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <string>

namespace VlObjects {

namespace {

constexpr long kMaxPort = 65535;

// The parser's result, freed however parse leaves.
class ParsedUri {
public:
    ParsedUri() = default;
    ParsedUri(ParsedUri const&) = delete;
    ParsedUri& operator=(ParsedUri const&) = delete;
    ~ParsedUri()
    {
        if (mParsed)
            uriFreeUriMembersA(&mUri);
    }

    bool parse(std::string const& text)
    {
        char const* errorPos = nullptr;
        mParsed = uriParseSingleUriExA(&mUri, text.data(), text.data() + text.size(), &errorPos) == URI_SUCCESS;
        return mParsed;
    }
    UriUriA const& uri() const { return mUri; }

private:
    UriUriA mUri {};
    bool mParsed = false;
};

// Only printable ASCII can be in a URL; the check comes before narrowing, so that no
// wider unit is taken for the ASCII character in its low byte.
bool narrowed(std::u16string const& text, std::string& out)
{
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x21 || c > 0x7E)
            return false;
        out += static_cast<char>(c);
    }
    return true;
}

// An empty range may point anywhere, so only a range with text is located in the input.
std::size_t offsetOf(std::string const& text, UriTextRangeA const& range)
{
    return static_cast<std::size_t>(range.first - text.data());
}

bool hasText(UriTextRangeA const& range)
{
    return range.first != nullptr && range.afterLast > range.first;
}

std::u16string partOf(std::u16string const& text, std::string const& narrow, UriTextRangeA const& range)
{
    if (!hasText(range))
        return std::u16string();
    return text.substr(offsetOf(narrow, range), static_cast<std::size_t>(range.afterLast - range.first));
}

bool portOf(UriTextRangeA const& digits, long& port)
{
    if (!hasText(digits))
        return true;
    port = 0;
    for (char const* c = digits.first; c != digits.afterLast; ++c) {
        port = port * 10 + (*c - '0');
        if (port > kMaxPort)
            return false;
    }
    return true;
}

}  // namespace

bool URLParts::parse(std::u16string const& text, URLParts& out)
{
    out = URLParts();
    std::string narrow;
    ParsedUri parsed;
    if (!narrowed(text, narrow) || !parsed.parse(narrow))
        return false;
    UriUriA const& uri = parsed.uri();
    long port = -1;
    if (!portOf(uri.portText, port))
        return false;

    out.scheme = partOf(text, narrow, uri.scheme);
    out.query = partOf(text, narrow, uri.query);
    out.fragment = partOf(text, narrow, uri.fragment);
    // A valid URL holds '?' and '#' only as the marks of query and fragment, and its
    // authority runs to the first '/' after it: the parts as written lie between them.
    std::size_t const hierEnd = std::min(narrow.find_first_of("?#"), narrow.size());
    std::size_t pathStart = out.scheme.empty() ? 0 : out.scheme.size() + 1;
    out.hasAuthority = uri.hostText.first != nullptr;
    if (out.hasAuthority) {
        std::size_t const start = pathStart + 2;
        std::size_t const end = std::min(narrow.find('/', start), hierEnd);
        out.location = text.substr(start, end - start);
        pathStart = end;
        std::u16string const userInfo = partOf(text, narrow, uri.userInfo);
        std::size_t const colon = userInfo.find(u':');
        out.user = userInfo.substr(0, colon);
        if (colon != std::u16string::npos)
            out.password = userInfo.substr(colon + 1);
        out.host = partOf(text, narrow, uri.hostText);
        bool const literal = uri.hostData.ip6 != nullptr || uri.hostData.ipFuture.first != nullptr;
        if (literal)
            out.host = u"[" + out.host + u"]";
        out.port = port;
    }
    std::u16string const path = text.substr(pathStart, hierEnd - pathStart);
    std::size_t const semicolon = path.find(u';');
    out.path = path.substr(0, semicolon);
    if (semicolon != std::u16string::npos)
        out.parameter = path.substr(semicolon + 1);
    out.decomposable = !out.scheme.empty() && (out.hasAuthority || (!out.path.empty() && out.path[0] == u'/'));
    return true;
}

}  // namespace VlObjects
