/*
 * Resolves a path purely as text through std::filesystem, so "/a/./b/../c" becomes "/a/c" even
 * where b is a link.
 */
#include <filesystem>

#include "kelcore/utility/StringConversion.h"
#include "yrl/PathUtils.h"

namespace YRL::PathUtils {

kelcore::UTF16String ToNormalizedPath(kelcore::UTF16String const& path)
{
    if (path.empty())
        return path;
    std::filesystem::path const normal
        = std::filesystem::path(kelcore::utility::UTF16toStdString(path)).lexically_normal();
    return kelcore::utility::UTF8to16(normal.string());
}

}  // namespace YRL::PathUtils
