/*
 * Fills numbered placeholders by copying the text into a new one, so inserted arguments are never
 * scanned.
 */
#include "kelcore/utility/ReplaceInString.h"

namespace kelcore::utility {

UTF16String ReplaceInString(UTF16String const& text, std::vector<UTF16String> const& args)
{
    if (args.empty())
        return text;
    UTF16String out;
    out.reserve(text.size());
    std::size_t const n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != u'%') {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t j = i + 1;
        std::size_t number = 0;
        bool inRange = true;
        // Digits are consumed even after the number is out of range. With 3 arguments, "%12" reads
        // 1, then 12 > 3 clears inRange, and all three characters are copied unchanged.
        while (j < n && text[j] >= u'0' && text[j] <= u'9') {
            if (inRange) {
                number = number * 10 + static_cast<std::size_t>(text[j] - u'0');
                if (number > args.size())
                    inRange = false;  // also stops the number from overflowing
            }
            ++j;
        }
        if (j > i + 1 && inRange && number >= 1) {
            out += args[number - 1];
        } else {
            // Covers a lone '%' too: j is then i + 1, so just that character is copied.
            out.append(text, i, j - i);
        }
        i = j;
    }
    return out;
}

}  // namespace kelcore::utility
