#pragma once

#include <cstddef>
#include <vector>

#include "kelcore/UTF16String.h"

namespace kelcore::utility {

// Cuts a text into the parts between separator characters, in 16-bit code units. With merging
// on, a run of separators counts as one; a separator at the very start still gives an empty
// first part, and separators at the end add no empty part. An empty text has no parts.
class Tokenizer {
public:
    Tokenizer(UTF16String const& text, UTF16String const& separators, bool mergeSeparators);

    std::size_t Count() const { return mTokens.size(); }
    UTF16String const& operator[](std::size_t index) const { return mTokens[index]; }
    std::vector<UTF16String> const& Tokens() const { return mTokens; }

private:
    std::vector<UTF16String> mTokens;
};

}  // namespace kelcore::utility
