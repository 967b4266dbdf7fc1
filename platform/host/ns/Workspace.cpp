/*
 * Starts applications as child processes and keeps their process IDs until they have exited. A
 * launch is logged, finished children are collected, the path is resolved to an executable file
 * and that file is spawned with its standard streams on /dev/null. The list of children is shared
 * state, used under mMutex.
 */
#include "ns/Workspace.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "base/HostLog.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that the child inherits the
// host's environment.
extern char** environ;

namespace NS {
namespace {

char const kBundleExtension[] = ".app";
char const kBundleExecutableFolder[] = "/Contents/MacOS/";

// The file to execute for an application path; empty when there is none.
std::string ExecutableOf(std::string const& path)
{
    struct stat status;
    if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &status) != 0)
        return {};
    std::string executable = path;
    if (S_ISDIR(status.st_mode)) {
        std::string name = path.substr(path.find_last_of('/') + 1);
        std::string const extension = kBundleExtension;
        if (name.size() > extension.size()
            && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            name.resize(name.size() - extension.size());
        // A bundle's executable bears the bundle's name without the extension:
        // /Applications/Foo.app gives /Applications/Foo.app/Contents/MacOS/Foo.
        executable += kBundleExecutableFolder + name;
        if (::stat(executable.c_str(), &status) != 0)
            return {};
    }
    // For a bundle, status now describes the inner file, since the second stat overwrote it. The
    // regular file test matters because a directory can pass X_OK too.
    if (!S_ISREG(status.st_mode) || ::access(executable.c_str(), X_OK) != 0)
        return {};
    return executable;
}

bool Spawn(std::string const& executable, std::vector<std::string> const& arguments, pid_t& pid)
{
    std::vector<char*> argv;
    // The array borrows the strings' storage, so both must outlive the spawn call. By convention
    // the first argument is the program itself, and a null pointer ends the list.
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (std::string const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    // The actions run in the child in this order, so standard error copies an output already on
    // /dev/null. A failed step skips the spawn.
    bool const ready = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0
        && posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0
        && posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO) == 0
        && posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ready;
}

std::string Hex(LaunchOptions options)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(options));
    return text;
}

}  // namespace

Workspace& Workspace::Shared()
{
    static Workspace* workspace = new Workspace;
    return *workspace;
}

void Workspace::ReapExited()
{
    // With WNOHANG, waitpid gives 0 while the child runs. Its ID (exited, now collected) or -1
    // (nothing to wait for) drops the entry.
    mChildren.erase(std::remove_if(mChildren.begin(), mChildren.end(),
                        [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; }),
        mChildren.end());
}

bool Workspace::LaunchApplicationAtURL(URL const& url, LaunchOptions options, std::vector<std::string> const& arguments)
{
    std::vector<std::string> logged {url.Path(), Hex(options)};
    logged.insert(logged.end(), arguments.begin(), arguments.end());
    host::HostLog::Instance().Record("NSWorkspace::launchApplicationAtURL", logged);
    std::lock_guard<std::mutex> lock(mMutex);
    // Children are collected only here, so one that exits stays a zombie until the next launch.
    ReapExited();
    std::string const executable = ExecutableOf(url.Path());
    pid_t child = 0;
    if (executable.empty() || !Spawn(executable, arguments, child))
        return false;
    mChildren.push_back(child);
    return true;
}

}  // namespace NS
