/*
 * Walks a folder in sorted name order and calls the filter's file or folder action for matching
 * entries. A folder is reported before its contents, and recursion enters it even when its own
 * name does not match.
 */
#include "VlCore/Folder.h"
#include <dirent.h>
#include <algorithm>
#include <string>
#include <vector>

namespace VlCore {

namespace {

bool glob(char16_t const* p, char16_t const* s)
{
    if (!*p)
        return !*s;
    // A star matches nothing or takes one more character and tries again, so "*.vlx" matches
    // "a.vlx".
    if (*p == u'*')
        return glob(p + 1, s) || (*s && glob(p, s + 1));
    return *s && (*p == u'?' || *p == *s) && glob(p + 1, s + 1);
}

}  // namespace

bool FileFilter::matches(String const& name) const
{
    return mPattern.empty() || glob(mPattern.data(), name.data());
}

int Folder::iterate(FileSpec const& folder, FileFilter& filter, bool recursive)
{
    if (!folder.isFolder())
        return kNotAFolder;
    std::string path = folder.getPath().encode();
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return kNotAFolder;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // Closed before the actions run, so recursion does not pile up open directory handles.
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (auto const& name : names) {
        FileSpec entry(folder);
        entry.changePath(String(name));
        bool isFolder = entry.isFolder();
        if (filter.matches(String(name))) {
            if (int code = isFolder ? filter.folderAction(entry) : filter.fileAction(entry))
                return code;
        }
        if (isFolder && recursive) {
            int code = iterate(entry, filter, true);
            // A subfolder that cannot be opened is passed over; other nonzero codes end the walk.
            if (code != 0 && code != kNotAFolder)
                return code;
        }
    }
    return 0;
}

}  // namespace VlCore
