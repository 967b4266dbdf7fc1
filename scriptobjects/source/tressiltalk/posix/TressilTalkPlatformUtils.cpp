/*
 * Answers the messaging code's questions about locale, time, process and files. Queries go to the
 * vnos helpers or POSIX directly, while calls that change the file system go through Bindings, so
 * these fail when its setup does. The file functions check existence first, and that check decides
 * the answer when nothing needs doing or nothing is there.
 */
#include "TressilTalkPlatformUtils.h"

#include "CurrentLocale.h"
#include "FileStatus.h"
#include "InstallLayout.h"
#include "TressilTalkBindings.h"
#include "UtcClock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace TressilTalkUtils {

namespace {

const long kMaxLocaleLength = 15;
const long long kMillisecondsFrom1904To1970 = 2082844800000LL;
const unsigned int kFolderMode = 0771;

bool isAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

}  // namespace

void init() {}

void exit() {}

VlObjects::SoString getCurrentLocale()
{
    VlObjects::SoString locale("en_us");
    const std::string identifier = vnos::CurrentLocale::identifier();
    // An identifier that fails a test is dropped whole rather than cut short, leaving the default.
    if (!identifier.empty() && static_cast<long>(identifier.size()) <= kMaxLocaleLength && isAscii(identifier))
        locale.assign(identifier.c_str(), static_cast<long>(identifier.size()));
    return locale.lowercase();
}

VlObjects::SoString getSenderID()
{
    VlObjects::SoString id("localhost:mac");
    id << static_cast<unsigned long>(getpid());
    return id;
}

double getUTCTimeMilliSeconds()
{
    const vnos::UtcDateTime now = vnos::UtcClock::now();
    // The fraction counts 65536ths of a second, so 32768 gives 32768 * 1000 >> 16 = 500 ms. With
    // 2082844801 seconds the sum is 2082844801500, and taking off the 1904 offset leaves 1500. The
    // casts come first because these products do not fit in 32 bits.
    const long long ms = static_cast<long long>(now.secondsSince1904) * 1000
        + ((static_cast<long long>(now.fraction) * 1000) >> 16) - kMillisecondsFrom1904To1970;
    return static_cast<double>(ms);
}

void sleep(unsigned long ms)
{
    // 2500 ms becomes 2 s and 500000000 ns; the nanosecond part must stay below one second or
    // nanosleep refuses it.
    timespec remaining {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal makes nanosleep store the time left in remaining, so the loop sleeps on for the
    // rest instead of starting over.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {}
}

VlObjects::SoString getLaunchFolderPath()
{
    return VlObjects::SoString(vnos::InstallLayout::path(vnos::InstallLayout::kLaunchFolder).c_str());
}

VlObjects::SoString getFolderSeparator()
{
    return VlObjects::SoString("/");
}

bool fileExists(const VlObjects::SoString& path)
{
    return vnos::FileStatus::exists(path.text());
}

bool mkdir(const VlObjects::SoString& path)
{
    if (fileExists(path))
        return true;
    return Bindings::setup() && Bindings::mkdir(path.text(), kFolderMode) == 0;
}

bool rmdir(const VlObjects::SoString& path)
{
    if (!fileExists(path))
        return false;
    return Bindings::setup() && Bindings::rmdir(path.text()) == 0;
}

bool deleteFile(const VlObjects::SoString& path)
{
    // A link that leads nowhere is still a file that can be deleted.
    if (!vnos::FileStatus::entryExists(path.text()))
        return false;
    return Bindings::setup() && Bindings::unlink(path.text()) == 0;
}

bool createAlias(const VlObjects::SoString& aliasPath, const VlObjects::SoString& targetPath)
{
    if (!fileExists(targetPath) || !Bindings::setup())
        return false;
    // The alias must find its target from wherever it is read.
    char target[PATH_MAX];
    if (::realpath(targetPath.text(), target) == nullptr)
        return false;
    // symlink fails if its path is taken, so the old entry goes first. entryExists also sees a
    // link whose target is gone.
    if (vnos::FileStatus::entryExists(aliasPath.text()) && Bindings::unlink(aliasPath.text()) != 0)
        return false;
    const char* lastSlash = std::strrchr(aliasPath.text(), '/');
    if (lastSlash == nullptr)
        return false;
    // The folder is the text before the last slash: "/x/y" gives "/x". For "/y" that would be
    // empty, so one character is kept and gives "/".
    const VlObjects::SoString folder(
        aliasPath.text(), lastSlash == aliasPath.text() ? 1 : lastSlash - aliasPath.text());
    if (!fileExists(folder))
        return false;
    return Bindings::symlink(target, aliasPath.text()) == 0;
}

}  // namespace TressilTalkUtils
