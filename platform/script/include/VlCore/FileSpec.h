#pragma once
#include <cstdint>
#include "VlCore/String.h"

namespace VlCore {

// A file or folder by path. Paths are POSIX paths; relative ones are taken from the working folder.
class FileSpec {
public:
    enum Attributes : std::uint32_t {
        kExists = 0x01,
        kFolder = 0x02,
        kHidden = 0x10,    // the name begins with '.'
        kReadOnly = 0x20,  // this process may not write it
    };

    FileSpec() = default;
    explicit FileSpec(String const& path) { setPath(path); }

    // Stores the path made absolute, with "." and ".." segments and repeated slashes folded.
    void setPath(String const& path);
    String const& getPath() const { return mPath; }
    // The path as an absolute URI of this platform: the absolute POSIX path.
    String getAbsoluteURI(bool encoded = true) const;

    String getName() const;       // last segment
    String getExtension() const;  // after the last '.', unless the name starts with it
    FileSpec getParent() const;
    // Moves by a relative path ("..", "sub/file", "../../scripts"); an absolute one replaces the path.
    int changePath(String const& relative);

    // 0 when nothing exists at the path, else kExists with the other bits that apply.
    std::uint32_t getAttributes() const;
    bool exists() const { return getAttributes() != 0; }
    bool isFolder() const { return (getAttributes() & kFolder) != 0; }

    friend bool operator==(FileSpec const& a, FileSpec const& b) { return a.mPath == b.mPath; }

private:
    String mPath;
};

}  // namespace VlCore
