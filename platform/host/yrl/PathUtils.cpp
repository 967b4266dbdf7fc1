#include "yrl/PathUtils.h"

#include <sys/stat.h>

#include <string>

#include "kelcore/utility/StringConversion.h"

namespace YRL::PathUtils {

bool ExistsOnDisk(kelcore::UTF16String const& path, bool folder)
{
    if (path.empty() || path.find(u'\0') != kelcore::UTF16String::npos)
        return false;
    std::string const utf8 = kelcore::utility::UTF16toStdString(path);
    struct stat info;
    if (::stat(utf8.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) == folder;
}

}  // namespace YRL::PathUtils
