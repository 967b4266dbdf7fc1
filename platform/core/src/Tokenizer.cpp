/*
 * Splits a text at any of the separator units, in one pass made by the constructor.
 */
#include "kelcore/utility/Tokenizer.h"

namespace kelcore::utility {

Tokenizer::Tokenizer(UTF16String const& text, UTF16String const& separators, bool mergeSeparators)
{
    auto const isSeparator = [&separators](UTF16Char unit) { return separators.find(unit) != UTF16String::npos; };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        // The part may be empty: "a,,b" gives "a", "" and "b", or just "a" and "b" when merging. A
        // leading separator gives an empty first part in both modes; a trailing one adds nothing.
        mTokens.push_back(text.substr(at, end - at));
        at = end;
        if (at < text.size())
            ++at;  // the separator that ended the part
        if (mergeSeparators)
            while (at < text.size() && isSeparator(text[at]))
                ++at;
    }
}

}  // namespace kelcore::utility
