#pragma once
#include <string>

namespace vnos {

// What the file system says about one path.
class FileStatus {
public:
    // Something is reachable at the path, following symbolic links.
    static bool exists(const std::string& path);
    // An entry of that name is present, a symbolic link counting as itself.
    static bool entryExists(const std::string& path);
    // The path leads to a folder, following symbolic links.
    static bool isFolder(const std::string& path);
};

}  // namespace vnos
