#pragma once
#include <memory>
#include <vector>

#include "VlCore/Folder.h"

namespace VlObjects {

// Collects, one level deep, either the script files of a folder or its subfolders.
// Hidden entries, entries without a name and names that begin with '.' are left out.
class ScriptFileFilter : public VlCore::FileFilter {
public:
    explicit ScriptFileFilter(bool folders);

    int fileAction(VlCore::FileSpec const& file) override;
    int folderAction(VlCore::FileSpec const& folder) override;

    std::vector<std::unique_ptr<VlCore::FileSpec>> const& entries() const { return mEntries; }

private:
    std::vector<std::unique_ptr<VlCore::FileSpec>> mEntries;
    bool mFolders;
};

}  // namespace VlObjects
