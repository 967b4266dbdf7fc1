/*
 * Resolves a path only if its last component is a symbolic link, and otherwise hands it back
 * untouched.
 */
#include "TressilTalkAlias.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace TressilTalkUtils {

namespace {

const long kMaxAliasPath = 1024;

}  // namespace

VlObjects::SoString resolveAlias(const VlObjects::SoString& path)
{
    if (path.length() > kMaxAliasPath)
        return path;
    struct stat status;
    // lstat describes the link itself; stat would follow it and S_ISLNK would never hold.
    if (lstat(path.text(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.text(), resolved) == nullptr || static_cast<long>(std::strlen(resolved)) > kMaxAliasPath)
        return path;
    return VlObjects::SoString(resolved);
}

}  // namespace TressilTalkUtils
