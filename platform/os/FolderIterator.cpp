/*
 * Walks a folder through one readdir stream that the constructor opens and the destructor closes.
 * When opening fails the stream stays null, and next() answers kError.
 */
#include "FolderIterator.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace vnos {

FolderIterator::FolderIterator(const std::string& folder)
    : mFolder(folder), mStream(folder.empty() ? nullptr : ::opendir(folder.c_str()))
{
}

FolderIterator::~FolderIterator()
{
    if (mStream != nullptr)
        ::closedir(static_cast<DIR*>(mStream));
}

bool FolderIterator::isOpen() const
{
    return mStream != nullptr;
}

FolderIterator::Result FolderIterator::next(Entry& entry)
{
    if (mStream == nullptr)
        return kError;
    for (;;) {
        // readdir returns null both at the end and on failure and leaves errno alone at the end,
        // so a stale value would turn kEnd into kError.
        errno = 0;
        const dirent* item = ::readdir(static_cast<DIR*>(mStream));
        if (item == nullptr)
            return errno == 0 ? kEnd : kError;
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        entry.name = item->d_name;
        // Some file systems give no type; lstat then decides, and an entry it cannot read counts
        // as no folder.
        if (item->d_type == DT_UNKNOWN) {
            struct stat info;
            const std::string path = mFolder + "/" + entry.name;
            entry.isFolder = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        } else {
            entry.isFolder = item->d_type == DT_DIR;
        }
        return kEntry;
    }
}

}  // namespace vnos
