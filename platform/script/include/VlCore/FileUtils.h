#pragma once
#include "VlCore/FileSpec.h"

namespace VlCore {

// Folders the core knows by number.
enum SpecialFolder : int {
    kStartupFolder = 1,  // folder of the running program
    kPackageFolder = 2,  // folder the program was installed from
    kAllUsersDataFolder = 6,
    kUserDataFolder = 7,
    kCommonFilesFolder = 8,
    kUserAppSupportFolder = 11,
};

struct FileUtils {
    // 0 on success; 2 for an unknown number.
    static int getSpecialDir(int which, FileSpec& out);
    static int getStartupDir(FileSpec& out) { return getSpecialDir(kStartupFolder, out); }
};

}  // namespace VlCore
