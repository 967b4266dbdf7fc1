#include "model/FileReplacer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>

#include "model/ProjectFile.h"
#include "model/TemporaryFile.h"

namespace host::model {
namespace {

constexpr int kCallFailed = -1;
constexpr mode_t kPermissionBits = 07777;
// Of a long target name the temporary name keeps this much, so that it stays a valid name.
constexpr std::size_t kMostNameKept = 128;
constexpr char kNul = '\0';
// kill() with it only asks whether the process is there.
constexpr int kProbeSignal = 0;

[[noreturn]] void Refuse(std::string const& path, std::string const& why)
{
    throw ProjectFileError("project file: cannot save to " + path + ": " + why);
}

std::string SystemText(int error)
{
    return std::generic_category().message(error);
}

// Where the text goes: the path, or for a link the file it points to.
struct Target {
    std::string path;
    std::optional<mode_t> mode;  // the existing file's; none for a file still to be made
};

Target Resolve(std::string const& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == kCallFailed) {
        if (errno == ENOENT)
            return {path, std::nullopt};
        Refuse(path, SystemText(errno));
    }
    Target target {path, std::nullopt};
    if (S_ISLNK(info.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> const resolved(::realpath(path.c_str(), nullptr), &std::free);
        if (!resolved)
            Refuse(path, "it is a link to nothing that can be written (" + SystemText(errno) + ")");
        target.path = resolved.get();
        if (::stat(target.path.c_str(), &info) == kCallFailed)
            Refuse(path, SystemText(errno));
    }
    if (!S_ISREG(info.st_mode))
        Refuse(path, "it is no regular file");
    target.mode = info.st_mode & kPermissionBits;
    return target;
}

std::string FolderOf(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryPrefix(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    std::string const name = slash == std::string::npos ? path : path.substr(slash + 1);
    return "." + name.substr(0, kMostNameKept) + FileReplacer::kTemporaryTag;
}

// A saver still runs unless its process is gone; one of this process may be another thread's.
bool SaverRuns(std::string const& rest)
{
    pid_t pid = 0;
    auto const [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end == rest.data())
        return true;  // not a name a saver gave: not ours to remove
    return pid == ::getpid() || ::kill(pid, kProbeSignal) != kCallFailed || errno != ESRCH;
}

// Temporary files of the target whose savers were killed before they could remove them. Only
// regular files of this user are removed; a folder that cannot be listed keeps them until the
// next save, which is no reason to fail this one.
void RemoveLeftovers(std::string const& folder, std::string const& prefix)
{
    struct CloseListing {
        void operator()(DIR* listing) const { ::closedir(listing); }
    };
    std::unique_ptr<DIR, CloseListing> const listing(::opendir(folder.c_str()));
    if (!listing)
        return;
    uid_t const user = ::geteuid();
    while (dirent const* entry = ::readdir(listing.get())) {
        std::string const name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0 || SaverRuns(name.substr(prefix.size())))
            continue;
        std::string const path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != kCallFailed && S_ISREG(info.st_mode) && info.st_uid == user)
            ::unlink(path.c_str());
    }
}

// The rename is in the folder's entries: flushing them makes it last. A file system that cannot
// flush a folder still has the new file in place, so that does not fail the save.
void FlushFolder(std::string const& folder)
{
    int const descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor == kCallFailed)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

void FileReplacer::Replace(std::string const& path, std::string const& text)
{
    if (path.empty())
        throw ProjectFileError("project file: no path to write to");
    if (path.find(kNul) != std::string::npos)
        throw ProjectFileError("project file: cannot save to a path that holds a NUL");
    Target const target = Resolve(path);
    std::string const folder = FolderOf(target.path);
    std::string const prefix = TemporaryPrefix(target.path);
    {
        TemporaryFile temporary(folder, prefix);
        if (target.mode)
            temporary.SetMode(*target.mode);
        temporary.Write(text);
        temporary.CommitTo(target.path);
    }
    FlushFolder(folder);
    RemoveLeftovers(folder, prefix);
}

}  // namespace host::model
