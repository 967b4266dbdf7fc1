#pragma once

#include <string>

#include "kelcore/UTF16String.h"

namespace kelcore::filesupport {

// A file of the host's file layer, named by its path.
class File {
public:
    explicit File(UTF16String path);

    UTF16String const& GetPath() const { return mPath; }
    // The absolute path of the file, without "." and ".." parts; the path as it is when it has
    // none that the file system resolves.
    UTF16String FullPath() const;

    // Whether a file (not a folder) is at the path; a path holding a NUL names nothing.
    bool Exists() const;

    // Reads the whole file, as raw bytes, into bytes. False, with bytes left as they were, when
    // the file cannot be opened or a read fails.
    bool ReadAllBytes(std::string& bytes) const;

private:
    UTF16String mPath;
};

namespace commondirs {
// The running program's executable file.
File MainExecutableFile();
}  // namespace commondirs

}  // namespace kelcore::filesupport
