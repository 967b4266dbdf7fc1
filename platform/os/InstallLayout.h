#pragma once
#include <string>

namespace vnos {

// Folders of the installation. Each has a default and an environment variable that
// overrides it, so that tests and the stand-in host can point it at a folder of their own.
class InstallLayout {
public:
    enum Folder {
        kLaunchFolder,          // VN_LAUNCH_FOLDER: where application instance names are looked up
        kStartupFolder,         // VN_STARTUP_FOLDER: folder of the running program
        kPackageFolder,         // VN_PACKAGE_FOLDER: folder the program was installed from
        kAllUsersDataFolder,    // VN_ALL_USERS_DATA_FOLDER: data of all users
        kUserDataFolder,        // VN_USER_DATA_FOLDER: the user's data
        kCommonFilesFolder,     // VN_COMMON_FILES_FOLDER: files shared by the product's applications
        kUserAppSupportFolder,  // VN_USER_APP_SUPPORT_FOLDER: the user's application support files
        kInstallerDatabase,     // VN_INSTALLER_DB: the installer database file
        kLibraryFolder,         // VN_LIBRARY_FOLDER: the installation's own shared libraries
        // Not a folder: the domain suffix (".example.com") whose https applications the
        // registry accepts; empty accepts none.
        kTrustedWebDomainSuffix,  // VN_TRUSTED_WEB_DOMAIN_SUFFIX
    };
    static std::string path(Folder folder);
    static const char* variable(Folder folder);
};

}  // namespace vnos
