/*
 * Answers each question with a single stat or lstat call; an empty path or a failing call counts
 * as no.
 */
#include "FileStatus.h"

#include <sys/stat.h>

namespace vnos {

bool FileStatus::exists(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// A link whose target is gone still counts here.
bool FileStatus::entryExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool FileStatus::isFolder(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vnos
