/*
 * Answers questions about paths, using stat for existence and kind and only the text for the
 * folder part.
 */
#include "yrl/PathUtils.h"

#include <sys/stat.h>

#include <string>

#include "kelcore/utility/StringConversion.h"

namespace YRL::PathUtils {

bool ExistsOnDisk(kelcore::UTF16String const& path, bool folder)
{
    // c_str() ends at the first NUL, so stat would otherwise test a shorter path than the one
    // asked about.
    if (path.empty() || path.find(u'\0') != kelcore::UTF16String::npos)
        return false;
    std::string const utf8 = kelcore::utility::UTF16toStdString(path);
    struct stat info;
    if (::stat(utf8.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) == folder;
}

kelcore::UTF16String GetFullDirectoryPart(kelcore::UTF16String const& path)
{
    std::size_t const slash = path.rfind(u'/');
    if (slash == kelcore::UTF16String::npos)
        return {};
    // "/a/b" gives "/a"; "/a" needs its own case, since substr(0, 0) would be empty.
    return slash == 0 ? kelcore::UTF16String(u"/") : path.substr(0, slash);
}

bool IsDirectory(kelcore::UTF16String const& path)
{
    return ExistsOnDisk(path, true);
}

}  // namespace YRL::PathUtils
