// registry_peer: the application the launcher tests start. It reports how it was
// started (its argument vector, the files it holds open, whether it leads a session of
// its own) in $REGISTRY_PEER_DIR/<pid>.started, then waits until it is stopped.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

    const std::string path = std::string(folder) + "/" + std::to_string(getpid()) + ".started";
    const std::string partial = path + ".part";
    if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
        std::fputs(report.c_str(), file);
        std::fclose(file);
        std::rename(partial.c_str(), path.c_str());
    }
    for (;;)
        pause();
}
