#pragma once

#include <string>

namespace NS {

// A file URL: an absolute path of the local file system.
class URL {
public:
    static URL FileURLWithPath(std::string path);

    std::string const& Path() const { return mPath; }
    // Whether something exists at the path (the resource is reachable).
    bool CheckResourceIsReachable() const;

private:
    explicit URL(std::string path) : mPath(std::move(path)) {}

    std::string mPath;
};

}  // namespace NS
