#pragma once

#include <sys/types.h>

#include <string>

namespace host::model {

// A file of its own beside a target, created exclusively (a name that is taken, by a planted
// link say, is never opened), written, flushed and then renamed over the target. Until the
// rename it is removed when the object goes. Errors throw ProjectFileError.
class TemporaryFile {
public:
    // In folder, named prefix + "<pid>-<counter>-<random>".
    TemporaryFile(std::string const& folder, std::string const& prefix);
    ~TemporaryFile();
    TemporaryFile(TemporaryFile const&) = delete;
    TemporaryFile& operator=(TemporaryFile const&) = delete;

    std::string const& Path() const { return mPath; }
    void SetMode(mode_t mode);
    void Write(std::string const& text);
    // Flushes the text to disk, closes the file and renames it to target.
    void CommitTo(std::string const& target);

private:
    static constexpr int kNoFile = -1;

    std::string mPath;
    int mFile = kNoFile;
    bool mCommitted = false;
};

}  // namespace host::model
