#include "model/TemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <system_error>

#include "model/ProjectFile.h"

namespace host::model {
namespace {

// What the process's umask leaves of this is the mode of a new file, as for any file the host makes.
constexpr mode_t kNewFileMode = 0666;
constexpr int kCallFailed = -1;
// A name can be taken only by someone guessing it; a few tries get past that.
constexpr int kNameAttempts = 16;

[[noreturn]] void Fail(char const* what, std::string const& path, int error)
{
    throw ProjectFileError(
        std::string("project file: cannot ") + what + " " + path + ": " + std::generic_category().message(error));
}

// Unique among the savers of this process (the counter) and of others (the pid), and not to be
// guessed in advance (the random part).
std::string UniqueName(std::string const& prefix)
{
    static std::atomic<std::uint64_t> counter {0};
    thread_local std::mt19937_64 random {std::random_device {}()};
    char unique[64];
    std::snprintf(unique, sizeof unique, "%ld-%" PRIu64 "-%016" PRIx64, static_cast<long>(::getpid()), counter++,
        static_cast<std::uint64_t>(random()));
    return prefix + unique;
}

}  // namespace

TemporaryFile::TemporaryFile(std::string const& folder, std::string const& prefix)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        mPath = folder + "/" + UniqueName(prefix);
        mFile = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
        if (mFile != kNoFile)
            return;
        if (errno != EEXIST)
            Fail("create", mPath, errno);
    }
    Fail("create", mPath, EEXIST);
}

TemporaryFile::~TemporaryFile()
{
    if (mFile != kNoFile)
        ::close(mFile);
    if (!mCommitted)
        ::unlink(mPath.c_str());
}

void TemporaryFile::SetMode(mode_t mode)
{
    if (::fchmod(mFile, mode) == kCallFailed)
        Fail("set the mode of", mPath, errno);
}

void TemporaryFile::Write(std::string const& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t const written = ::write(mFile, text.data() + done, text.size() - done);
        if (written == kCallFailed && errno == EINTR)
            continue;
        if (written == kCallFailed)
            Fail("write", mPath, errno);
        done += static_cast<std::size_t>(written);
    }
}

void TemporaryFile::CommitTo(std::string const& target)
{
    if (::fsync(mFile) == kCallFailed)
        Fail("flush", mPath, errno);
    int const file = mFile;
    mFile = kNoFile;
    if (::close(file) == kCallFailed)
        Fail("write", mPath, errno);
    if (::rename(mPath.c_str(), target.c_str()) == kCallFailed)
        Fail("replace", target, errno);
    mCommitted = true;
}

}  // namespace host::model
