// A folder of a host test's own under $TMPDIR (or /tmp), removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hosttest {

class ScratchFolder {
public:
    explicit ScratchFolder(std::string const& prefix)
    {
        char const* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + ".XXXXXX";
        if (char* made = mkdtemp(pattern.data()))
            mPath = made;
    }
    ~ScratchFolder()
    {
        if (!mPath.empty())
            std::filesystem::remove_all(mPath);
    }
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    std::string Path(std::string const& name) const { return mPath + "/" + name; }
    std::string Write(std::string const& name, std::string const& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

private:
    std::string mPath;
};

}  // namespace hosttest
