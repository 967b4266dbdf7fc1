#pragma once
#include "VlCore/FileSpec.h"
#include "VlCore/Folder.h"

#include <vector>

namespace VlObjects {

// Collects the folders and the script files of a folder walk, each list sorted by name.
class IDEBackendFilter : public VlCore::FileFilter {
public:
    IDEBackendFilter() : FileFilter(VlCore::String("*.js*")) {}
    int fileAction(const VlCore::FileSpec& file) override;
    int folderAction(const VlCore::FileSpec& folder) override;

    std::vector<VlCore::FileSpec> mFolders;
    std::vector<VlCore::FileSpec> mFiles;

private:
    static void insertSorted(std::vector<VlCore::FileSpec>& list, const VlCore::FileSpec& entry);
};

}  // namespace VlObjects
