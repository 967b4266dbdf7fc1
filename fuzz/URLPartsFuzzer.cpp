// Takes arbitrary texts apart as URLs. Each byte is one 16-bit unit, and the byte 0xFF
// followed by two more gives the unit they spell, so that wide units reach the parser.
// A text taken apart holds each of its parts as written, and the URL put together
// again from its parts gives the same parts.
#include "URLParts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using VlObjects::URLParts;

constexpr std::uint8_t kWideUnit = 0xFF;
constexpr long kMaxPort = 65535;

// Being a plain function rather than assert, this still evaluates its condition in builds with
// NDEBUG, which the parse call inside a check relies on. The abort is what makes the fuzzer keep
// the input as a finding.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

std::u16string unitsOf(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        // The bytes FF 01 41 give the single unit 0x0141. An FF with fewer than two bytes after it
        // stands for itself, 0x00FF, so the read stays inside the input.
        if (data[i] == kWideUnit && i + 2 < size) {
            text += static_cast<char16_t>((data[i + 1] << 8) | data[i + 2]);
            i += 2;
        } else {
            text += static_cast<char16_t>(data[i]);
        }
    }
    return text;
}

// An empty part is found at position 0 of any text, so absent parts pass.
bool contains(const std::u16string& text, const std::u16string& part)
{
    return text.find(part) != std::u16string::npos;
}

// User, password, host and port are not added on their own, because location already carries them.
// A delimiter is written only before a non-empty part, so an empty query loses its "?".
std::u16string rebuilt(const URLParts& parts)
{
    std::u16string text;
    if (!parts.scheme.empty())
        text += parts.scheme + u":";
    // Tests the flag, not the text: an empty location still gets its "//", so the authority is not
    // lost on the second parse.
    if (parts.hasAuthority)
        text += u"//" + parts.location;
    text += parts.path;
    if (!parts.parameter.empty())
        text += u";" + parts.parameter;
    if (!parts.query.empty())
        text += u"?" + parts.query;
    if (!parts.fragment.empty())
        text += u"#" + parts.fragment;
    return text;
}

void checkSameParts(const URLParts& a, const URLParts& b)
{
    check(a.scheme == b.scheme, "scheme");
    check(a.user == b.user && a.password == b.password, "user information");
    check(a.host == b.host && a.port == b.port && a.location == b.location, "location");
    check(a.path == b.path && a.parameter == b.parameter, "path");
    check(a.query == b.query && a.fragment == b.fragment, "query and fragment");
    check(a.hasAuthority == b.hasAuthority && a.decomposable == b.decomposable, "kind");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = unitsOf(data, size);
    URLParts parts;
    if (!URLParts::parse(text, parts))
        return 0;
    for (char16_t c : text)
        check(c > 0x20 && c < 0x7F, "only printable ASCII is taken");
    for (const std::u16string* part : {&parts.scheme, &parts.user, &parts.password, &parts.host, &parts.location,
             &parts.path, &parts.parameter, &parts.query, &parts.fragment})
        check(contains(text, *part), "each part is in the text as written");
    // -1 means that no port was given.
    check(parts.port >= -1 && parts.port <= kMaxPort, "port in range");
    check(parts.hasAuthority || (parts.location.empty() && parts.host.empty() && parts.port == -1),
        "no location without an authority");
    check(contains(parts.location, parts.host) && contains(parts.location, parts.user), "location holds its parts");
    check(!parts.decomposable || !parts.scheme.empty(), "only URLs with a scheme are decomposed");
    // The rebuilt text may be shorter, since delimiters of empty parts are dropped, but never
    // longer.
    check(rebuilt(parts).size() <= text.size(), "no part is invented");

    URLParts again;
    // This call also fills again, so it must come before the comparison.
    check(URLParts::parse(rebuilt(parts), again), "the rebuilt URL is taken");
    checkSameParts(parts, again);
    return 0;
}
