#pragma once
#include <string>

namespace VlObjects {

// The parts of a URL text (scheme://user:password@host:port/path;parameter?query#fragment).
// Parts are kept as written, escapes included. A part that the text does not have is empty;
// port is -1 without a port.
struct URLParts {
    std::u16string scheme, user, password, host, path, parameter, query, fragment;
    std::u16string location;  // "user:password@host:port", as written
    long port = -1;
    bool hasAuthority = false;
    // Whether the URL can be taken apart into parts: absolute with a hierarchical part.
    bool decomposable = false;

    // False for texts that are no URL or relative reference by RFC 3986 (which holds only
    // printable ASCII), and for a port above 65535.
    static bool parse(std::u16string const& text, URLParts& out);
};

}  // namespace VlObjects
