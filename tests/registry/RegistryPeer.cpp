// registry_peer: the application the launcher tests start. It reports how it was
// started (its argument vector, the files it holds open, whether it leads a session of
// its own) in $REGISTRY_PEER_DIR/<pid>.started, then waits until it is stopped. With
// $REGISTRY_PEER_MESSAGING set it then sets up messaging as a launched application
// does, under that name, reports the launch options it was handed in <pid>.options and
// pumps its endpoint until it is stopped.
#include "TressilTalk.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkLaunchParameters.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void writeReport(const std::string& path, const std::string& report)
{
    const std::string partial = path + ".part";
    if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
        std::fwrite(report.data(), 1, report.size(), file);
        std::fclose(file);
        std::rename(partial.c_str(), path.c_str());
    }
}

[[noreturn]] void runMessaging(const char* name, const std::string& reportBase)
{
    if (const char* seconds = std::getenv("REGISTRY_PEER_WAIT_SECONDS"))
        TressilTalkUtils::LaunchParameterWaits::set(std::atol(seconds), std::atol(seconds));
    // The set-up takes the name the launcher handed over; the main endpoint is named after
    // it, which the context tells once its background thread has opened its stream.
    VlObjects::TressilTalk::InitTerm::init(VlObjects::SoString(name), true);
    for (int attempt = 0; attempt < 500 && VlObjects::TressilTalk::getSharedAppName().length() == 0; ++attempt)
        usleep(10000);
    new VlObjects::TressilTalk(VlObjects::TressilTalk::getSharedAppName().text(), nullptr, true, nullptr);
    const VlObjects::SoString options = VlObjects::TressilTalk::getLaunchOptions();
    writeReport(reportBase + ".options", std::string(options.text(), static_cast<std::size_t>(options.length())));
    for (;;) {
        VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
        usleep(10000);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* folder = std::getenv("REGISTRY_PEER_DIR");
    if (folder == nullptr)
        return 2;
    std::string report = "argv0=" + std::string(argv[0]) + "\nargc=" + std::to_string(argc) + "\nfds=";
    if (DIR* fds = opendir("/proc/self/fd")) {
        const int own = dirfd(fds);
        std::string list;
        while (const dirent* entry = readdir(fds)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
                continue;
            list += (list.empty() ? "" : ",") + std::string(entry->d_name);
        }
        closedir(fds);
        report += list;
    }
    report += "\nsession=" + std::string(getsid(0) == getpid() ? "own" : "inherited") + "\n";

    const std::string base = std::string(folder) + "/" + std::to_string(getpid());
    writeReport(base + ".started", report);
    if (const char* name = std::getenv("REGISTRY_PEER_MESSAGING"))
        runMessaging(name, base);
    for (;;)
        pause();
}
