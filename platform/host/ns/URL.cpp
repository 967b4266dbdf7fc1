/*
 * Builds file URLs without checking the path; whether something is there is asked of the file
 * system at each call.
 */
#include "ns/URL.h"

#include <sys/stat.h>

namespace NS {

URL URL::FileURLWithPath(std::string path)
{
    return URL(std::move(path));
}

bool URL::CheckResourceIsReachable() const
{
    struct stat status;
    return !mPath.empty() && mPath.front() == '/' && ::stat(mPath.c_str(), &status) == 0;
}

}  // namespace NS
