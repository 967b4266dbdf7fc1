/*
 * Files what a folder walk reports into two name-sorted lists; both callbacks answer 0 whatever
 * they insert.
 */
#include "IDEBackendFilter.h"

namespace VlObjects {

void IDEBackendFilter::insertSorted(std::vector<VlCore::FileSpec>& list, const VlCore::FileSpec& entry)
{
    const VlCore::String name = entry.getName();
    auto at = list.begin();
    // Equal names are stepped over, so a duplicate lands behind the earlier entry.
    while (at != list.end() && !(name < at->getName()))
        ++at;
    list.insert(at, entry);
}

int IDEBackendFilter::fileAction(const VlCore::FileSpec& file)
{
    insertSorted(mFiles, file);
    return 0;
}

int IDEBackendFilter::folderAction(const VlCore::FileSpec& folder)
{
    insertSorted(mFolders, folder);
    return 0;
}

}  // namespace VlObjects
