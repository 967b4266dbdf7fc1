/*
 * Checks paths by their text alone, without touching the disk, so links are not followed and a
 * path that passes may still not exist.
 */
#include "DOM/ScriptFilePath.h"

#include <algorithm>

namespace KVR::DOM {
namespace {

constexpr char16_t kSeparator = u'/';
constexpr char16_t kParentPart[] = u"..";
constexpr char16_t kSamePart[] = u".";

}  // namespace

bool IsScriptFolderPath(kelcore::UTF16String const& path)
{
    return !path.empty() && path.front() == kSeparator && path.find(u'\0') == kelcore::UTF16String::npos;
}

bool IsScriptFilePath(kelcore::UTF16String const& path)
{
    // The folder check must come first: back() needs a non-empty path.
    if (!IsScriptFolderPath(path) || path.back() == kSeparator)
        return false;
    kelcore::UTF16String const last = path.substr(path.rfind(kSeparator) + 1);
    return last != kSamePart && last != kParentPart;
}

bool HasParentPart(kelcore::UTF16String const& path)
{
    std::size_t start = 0;
    // For "/a/.." the parts are "", "a" and ".."; start then becomes 6, past the size of 5, and
    // the loop ends.
    while (start <= path.size()) {
        std::size_t const end = std::min(path.find(kSeparator, start), path.size());
        if (path.compare(start, end - start, kParentPart) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace KVR::DOM
