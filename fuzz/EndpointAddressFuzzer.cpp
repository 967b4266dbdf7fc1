// Parses arbitrary texts as endpoint specifiers: the text is lower case and bounded,
// and rebuilding it from its parts gives the same parts again.
#include "TressilTalkSpecifier.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Specifier = VlObjects::TressilTalk::Specifier;

// Aborts, so that the fuzzer sees a crash and keeps the input that caused it.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Copies by length, so a zero byte inside a part would still show up in a comparison.
std::string str(const VlObjects::SoString& text)
{
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

void checkParts(const Specifier& a, const Specifier& b)
{
    check(str(a.appName()) == str(b.appName()), "app");
    check(str(a.instance()) == str(b.instance()), "instance");
    check(str(a.version()) == str(b.version()), "version");
    check(str(a.locale()) == str(b.locale()), "locale");
    check(str(a.suffix()) == str(b.suffix()), "suffix");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The specifier takes zero-terminated text, so only the input up to its first zero byte
    // counts: "ab", a zero and "cd" give a length of 2.
    const char* text = input.c_str();
    const std::size_t length = std::strlen(text);
    for (bool fixUp : {false, true}) {
        const Specifier specifier(text, fixUp);
        // A text of exactly kMaxLength is already too long. It has no parts to check, so the loop
        // moves on to the other fixUp value.
        if (length >= static_cast<std::size_t>(Specifier::kMaxLength)) {
            check(specifier.length() == 0, "overlong texts give the empty specifier");
            continue;
        }
        check(static_cast<std::size_t>(specifier.length()) == length, "the text keeps its length");
        for (long i = 0; i < specifier.length(); ++i)
            check(!(specifier.text()[i] >= 'A' && specifier.text()[i] <= 'Z'), "the text is lower case");
        // A separator left in the app name would be split at another place when the rebuilt text
        // is parsed.
        check(str(specifier.appName()).find_first_of("_-#") == std::string::npos, "app holds no separator");

        const VlObjects::SoString rebuilt = Specifier::compose(
            specifier.appName(), specifier.instance(), specifier.version(), specifier.locale(), specifier.suffix());
        // Parsed without fixUp, so that compose alone has to give a text with the same parts.
        const Specifier again(rebuilt.text(), false);
        checkParts(specifier, again);

        // Works on a copy, leaving specifier unchanged to compare the other parts against.
        Specifier changed(specifier);
        changed.setInstance(VlObjects::SoString("7"));
        check(str(changed.instance()) == "7", "instance set");
        check(str(changed.appName()) == str(specifier.appName()) && str(changed.version()) == str(specifier.version())
                && str(changed.locale()) == str(specifier.locale()) && str(changed.suffix()) == str(specifier.suffix()),
            "other parts kept");
    }
    return 0;
}
