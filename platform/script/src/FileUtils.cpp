/*
 * Translates folder numbers into the folders of the installation layout through a fixed table and
 * stores the path found in the caller's FileSpec. A number outside the table returns 2 and leaves
 * the FileSpec as it was.
 */
#include "VlCore/FileUtils.h"
#include "InstallLayout.h"

namespace VlCore {

int FileUtils::getSpecialDir(int which, FileSpec& out)
{
    struct Row {
        int number;
        vnos::InstallLayout::Folder folder;
    };
    static Row const rows[] = {
        {kStartupFolder, vnos::InstallLayout::kStartupFolder},
        {kPackageFolder, vnos::InstallLayout::kPackageFolder},
        {kAllUsersDataFolder, vnos::InstallLayout::kAllUsersDataFolder},
        {kUserDataFolder, vnos::InstallLayout::kUserDataFolder},
        {kCommonFilesFolder, vnos::InstallLayout::kCommonFilesFolder},
        {kUserAppSupportFolder, vnos::InstallLayout::kUserAppSupportFolder},
    };
    for (auto const& row : rows) {
        if (row.number == which) {
            out.setPath(String(vnos::InstallLayout::path(row.folder)));
            return 0;
        }
    }
    return 2;
}

}  // namespace VlCore
