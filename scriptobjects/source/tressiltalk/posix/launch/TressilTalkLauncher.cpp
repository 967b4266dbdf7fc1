/*
 * Turns a bundle path or file path into an executable, starts it detached from this process and
 * records the child in ProcessTable, which later answers whether it still runs. An https address
 * takes a separate way and starts no process here. Launch parameters go through a hand-over that
 * is begun before the child exists and is told the process id afterwards. The search for a running
 * application resolves its path in the same way and compares it with the executables listed under
 * /proc.
 */
#include "TressilTalkLauncher.h"

#include "TressilTalkEndpointServices.h"
#include "TressilTalkLaunchHandOver.h"
#include "TressilTalkProcessTable.h"
#include "TressilTalkSpecifier.h"
#include "base/HostLog.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern char** environ;

namespace TressilTalkUtils {

namespace {

const char* const kHttpsScheme = "https://";
const char* const kBundleExtension = ".app";
const char* const kBundleExecutableFolder = "/Contents/MacOS/";

bool isHttpsAddress(const VlObjects::SoString& path)
{
    return std::strncmp(path.text(), kHttpsScheme, std::strlen(kHttpsScheme)) == 0;
}

// Query-component encoding: everything but the unreserved characters.
VlObjects::SoString percentEncoded(const VlObjects::SoString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    VlObjects::SoString encoded;
    for (long i = 0; i < text.length(); ++i) {
        // Unsigned, because a byte above 0x7F could otherwise be negative and index before kHex. A
        // blank (0x20) becomes "%20" and the byte 0xC3 becomes "%C3".
        const unsigned char c = static_cast<unsigned char>(text.text()[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            encoded << static_cast<char>(c);
        } else {
            encoded << '%' << kHex[c >> 4] << kHex[c & 0x0F];
        }
    }
    return encoded;
}

bool openAddress(const VlObjects::SoString& path)
{
    const VlObjects::SoString mainName = EndpointServices::get().getMainEndpointName();
    VlObjects::SoString address(path);
    address << (std::strchr(path.text(), '?') != nullptr ? '&' : '?')
            << "sender=" << percentEncoded(VlObjects::TressilTalk::Specifier(mainName.text(), false).appName());
    // Opening a web address is the desktop's business; the host log shows it.
    host::HostLog::Instance().Record("Launcher::openURL", {address.text()});
    return true;
}

// Resolves links and dot segments; the empty string stands for a path that cannot be resolved.
std::string realPath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string();
}

// Starts executable with itself as the only argument, in a session of its own, with the
// default signal state and none of this process's files: its standard files are the
// null device.
bool spawn(const VlObjects::SoString& executable, pid_t& pid)
{
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return false;
    }
    sigset_t noSignals, allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    // The mask and default signals take effect only with their flags set. The file actions run in
    // the order added: standard error is duplicated from standard output, so that must be open
    // first, and everything from descriptor 3 up is closed last. The first failure ends the chain.
    bool ready = posix_spawnattr_setsigmask(&attributes, &noSignals) == 0
        && posix_spawnattr_setsigdefault(&attributes, &allSignals) == 0
        && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID)
            == 0
        && posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0
        && posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0
        && posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO) == 0
        && posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
    char* argv[] = {const_cast<char*>(executable.text()), nullptr};
    // Takes the path as it is, with no PATH search, and passes on this process's environment. pid
    // counts only when the result is true.
    ready = ready && posix_spawn(&pid, executable.text(), &actions, &attributes, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return ready;
}

}  // namespace

VlObjects::SoString Launcher::executableOf(const VlObjects::SoString& path)
{
    // Only absolute paths: a relative one would depend on where this process stands.
    struct stat status;
    if (path.text()[0] != '/' || stat(path.text(), &status) != 0)
        return VlObjects::SoString();
    VlObjects::SoString executable(path);
    if (S_ISDIR(status.st_mode)) {
        // A bundle: Name.app/Contents/MacOS/Name.
        const char* name = std::strrchr(path.text(), '/');
        name = name != nullptr ? name + 1 : path.text();
        VlObjects::SoString base(name);
        const long extension = static_cast<long>(std::strlen(kBundleExtension));
        // "/Apps/Foo.app" has the base "Foo.app", 7 characters long; cutting 4 leaves "Foo" and
        // gives "/Apps/Foo.app/Contents/MacOS/Foo". A folder without the extension keeps its full
        // name.
        if (base.length() > extension && std::strcmp(base.text() + base.length() - extension, kBundleExtension) == 0)
            base.shrink(base.length() - extension);
        executable << kBundleExecutableFolder << base;
        // Refills status for the file inside the bundle, so the regular-file test below judges the
        // executable and not the folder.
        if (stat(executable.text(), &status) != 0)
            return VlObjects::SoString();
    }
    if (!S_ISREG(status.st_mode) || access(executable.text(), X_OK) != 0)
        return VlObjects::SoString();
    return executable;
}

bool Launcher::launch(const VlObjects::SoString& specifier, const VlObjects::SoString& path,
    const VlObjects::SoString* params, int focus, unsigned long* pid)
{
    // Cleared first, so that every early return, and an opened address too, leaves 0.
    if (pid != nullptr)
        *pid = 0;
    if (path.length() == 0)
        return false;
    if (isHttpsAddress(path))
        return openAddress(path);

    ProcessTable::reapExited();
    const VlObjects::SoString executable = executableOf(path);
    if (executable.length() == 0)
        return false;
    // Owned here, so it is deleted on every way out, including a failed spawn. It stays null
    // without parameters, hence the test before launched is called.
    std::unique_ptr<LaunchHandOver> handOver;
    if (params != nullptr && params->length() > 0)
        handOver.reset(EndpointServices::get().beginLaunchHandOver(specifier, *params));

    pid_t child = 0;
    if (!spawn(executable, child))
        return false;
    // Recorded right after the spawn, since the start time read now is what later tells this child
    // from another process given the same id.
    ProcessTable::recordLaunch(child);
    if (handOver)
        handOver->launched(static_cast<unsigned long>(child));
    host::HostLog::Instance().Record("Launcher::launch",
        {executable.text(), focus == kBackground ? "background" : "foreground", std::to_string(child)});
    if (pid != nullptr)
        *pid = static_cast<unsigned long>(child);
    return true;
}

void Launcher::bringToFront(const VlObjects::SoString& path, int hint)
{
    if (hint != kSearchByBundleLocation)
        return;
    // The links in /proc name resolved files, so the wanted path must be resolved as well or a
    // bundle reached through a symbolic link would never match.
    const std::string wanted = realPath(executableOf(path).text());
    if (wanted.empty())
        return;
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return;
    while (const dirent* entry = readdir(processes)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        // Keeps only names that are numbers throughout: "1234" passes, while "self" and "12ab" do
        // not.
        if (end == entry->d_name || *end != '\0' || id <= 0)
            continue;
        const std::string link = std::string("/proc/") + entry->d_name + "/exe";
        char target[PATH_MAX];
        // readlink writes no terminator, so the length goes into the comparison. It fails for
        // processes that have ended or may not be inspected, and these are passed over.
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        if (wanted.compare(0, std::string::npos, target, static_cast<std::size_t>(length)) == 0) {
            host::HostLog::Instance().Record("Launcher::bringToFront", {path.text(), std::to_string(id)});
            break;
        }
    }
    closedir(processes);
}

bool Launcher::isProcessRunning(unsigned long pid)
{
    return ProcessTable::isAlive(pid);
}

}  // namespace TressilTalkUtils
