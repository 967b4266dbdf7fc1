#pragma once

#include <string>

#include "kelcore/UTF16String.h"

namespace kelcore::utility {

// A text that never changes once made; used for keys and station identifiers. It can be
// replaced as a whole (assignment) but not edited.
class ImmutableString {
public:
    ImmutableString() = default;
    ImmutableString(UTF16String text) : mText(std::move(text)) {}
    ImmutableString(UTF16Char const* text) : mText(text ? text : u"") {}
    // From UTF-8.
    explicit ImmutableString(std::string const& utf8);
    explicit ImmutableString(char const* utf8);

    UTF16String const& Get() const noexcept { return mText; }
    operator UTF16String const&() const noexcept { return mText; }
    std::string ToStdString() const;
    bool IsEmpty() const noexcept { return mText.empty(); }
    std::size_t Length() const noexcept { return mText.size(); }

    friend bool operator==(ImmutableString const& a, ImmutableString const& b) { return a.mText == b.mText; }
    friend bool operator!=(ImmutableString const& a, ImmutableString const& b) { return a.mText != b.mText; }
    friend bool operator<(ImmutableString const& a, ImmutableString const& b) { return a.mText < b.mText; }

private:
    UTF16String mText;
};

}  // namespace kelcore::utility
