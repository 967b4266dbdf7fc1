#pragma once
#include <string>

namespace vnos {

// Folders of the installation. Each has a default and an environment variable that
// overrides it, so that tests and the stand-in host can point it at a folder of their own.
class InstallLayout {
public:
    enum Folder {
        kLaunchFolder,  // VN_LAUNCH_FOLDER: where application instance names are looked up
    };
    static std::string path(Folder folder);
    static const char* variable(Folder folder);
};

}  // namespace vnos
