/*
 * Collects copies of the visible script files or of the visible subfolders that a folder listing
 * reports, depending on the mode chosen at construction.
 */
#include "ScriptFileFilter.h"

namespace VlObjects {

using namespace VlCore;

namespace {

bool visible(FileSpec const& entry)
{
    String const name = entry.getName();
    return (entry.getAttributes() & FileSpec::kHidden) == 0 && !name.empty() && name[0] != u'.';
}

}  // namespace

ScriptFileFilter::ScriptFileFilter(bool folders) : FileFilter(String("*")), mFolders(folders) {}

int ScriptFileFilter::fileAction(FileSpec const& file)
{
    // Files and folders arrive through separate actions, so each action ignores the mode meant for
    // the other. The return value is 0 whether an entry was kept or skipped.
    if (mFolders)
        return 0;
    String const extension = file.getExtension();
    if (extension != String("vlx") && extension != String("vlxbin"))
        return 0;
    if (visible(file))
        mEntries.push_back(std::make_unique<FileSpec>(file));
    return 0;
}

int ScriptFileFilter::folderAction(FileSpec const& folder)
{
    if (mFolders && visible(folder))
        mEntries.push_back(std::make_unique<FileSpec>(folder));
    return 0;
}

}  // namespace VlObjects
