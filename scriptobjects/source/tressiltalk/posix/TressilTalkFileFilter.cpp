/*
 * Visits a tree depth first, calling the hooks in the order the iterator gives the entries. The
 * base hooks accept everything, so a subclass overrides just those it needs. A false answer passes
 * up through each level of run and ends the whole walk.
 */
#include "TressilTalkFileFilter.h"

#include "FolderIterator.h"

#include <vector>

namespace TressilTalkUtils {

FileFilter::~FileFilter() = default;

bool FileFilter::run(const VlObjects::SoString& folder)
{
    // Read the whole folder first, so that no folder stays open while the walk descends.
    std::vector<vnos::FolderIterator::Entry> entries;
    {
        vnos::FolderIterator iterator(folder.text());
        vnos::FolderIterator::Entry entry;
        for (;;) {
            const vnos::FolderIterator::Result result = iterator.next(entry);
            // A read error ends the walk before any entry of this folder reaches a hook.
            if (result == vnos::FolderIterator::kError)
                return false;
            if (result == vnos::FolderIterator::kEnd)
                break;
            entries.push_back(entry);
        }
    }
    for (const vnos::FolderIterator::Entry& entry : entries) {
        VlObjects::SoString path(folder);
        path << "/";
        path.append(entry.name.c_str(), static_cast<long>(entry.name.size()));
        if (entry.isFolder) {
            // run is virtual, so an override of it is entered for each subfolder too.
            if (!onFolder(path) || !run(path))
                return false;
        } else if (!onFile(path)) {
            return false;
        }
    }
    return true;
}

bool FileFilter::onFile(const VlObjects::SoString& /*path*/)
{
    return true;
}

bool FileFilter::onFolder(const VlObjects::SoString& /*path*/)
{
    return true;
}

}  // namespace TressilTalkUtils
