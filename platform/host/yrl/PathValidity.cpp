/*
 * Checks a path's text in one pass, tracking the length of the current name and restarting it at
 * each '/'.
 */
#include <climits>

#include "yrl/PathUtils.h"

namespace YRL::PathUtils {
namespace {

constexpr kelcore::UTF16Char kSeparator = u'/';
constexpr kelcore::UTF16Char kFirstPrintable = u' ';

}  // namespace

bool IsValidPath(kelcore::UTF16String const& path)
{
    // PATH_MAX counts the closing NUL and NAME_MAX does not, hence >= here and > below.
    if (path.empty() || path.size() >= PATH_MAX)
        return false;
    std::size_t part = 0;
    for (kelcore::UTF16Char const character : path) {
        if (character < kFirstPrintable)
            return false;
        part = character == kSeparator ? 0 : part + 1;
        if (part > NAME_MAX)
            return false;
    }
    return true;
}

}  // namespace YRL::PathUtils
