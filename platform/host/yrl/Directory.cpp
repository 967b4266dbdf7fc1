/*
 * Creates folders with mkdir, one level for a plain call and each level from the top down for a
 * recursive one, after logging the request and refusing unsuitable paths.
 */
#include "yrl/Directory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "yrl/PathUtils.h"

namespace YRL::Directory {
namespace {

constexpr mode_t kFolderMode = 0777;  // narrowed by the process's umask

bool HasParentPart(std::string const& path)
{
    // Whole parts are compared, so "/a/..b" passes while "/a/.." is caught; the min turns npos for
    // the last part into the end of the text.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t const end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool MakeOne(std::string const& path)
{
    if (::mkdir(path.c_str(), kFolderMode) == 0)
        return true;
    struct stat info;
    // An existing folder, or a link to one, counts as made; a plain file of that name does not.
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool CreateOnDisk(kelcore::UTF16String const& path, bool recursive)
{
    std::string const folder = kelcore::utility::UTF16toStdString(path);
    host::HostLog::Instance().Record("YRL::Directory::CreateOnDisk", {folder, recursive ? "true" : "false"});
    if (path.empty() || path.front() != u'/' || path.find(u'\0') != kelcore::UTF16String::npos || HasParentPart(folder))
        return false;
    if (!recursive)
        return MakeOne(folder);
    // "/a/b/c" makes "/a" and "/a/b" here and "/a/b/c" below; with a trailing '/' the loop has
    // already made the whole path.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (!MakeOne(folder.substr(0, slash)))
            return false;
    return folder.back() == '/' || MakeOne(folder);
}

}  // namespace YRL::Directory
