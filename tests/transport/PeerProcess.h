#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// A running ttpeer: its standard input held open (closing it ends the peer), its
// standard output read line by line. Killed when the object goes.
class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // "serve": the name the peer serves, empty when it served none.
    std::string waitReady();
    // The next block the peer reports, or nothing within the wait.
    std::optional<std::string> readBlock(int waitMs = 5000);
    // Lets a peer started with --hold go on.
    void release();
    void pause();
    void resume();
    void kill();
    pid_t pid() const { return mPid; }

private:
    std::optional<std::string> readLine(int waitMs);
    std::optional<std::string> readBytes(std::size_t count, int waitMs);
    bool fill(int waitMs);

    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1;
    std::string mBuffered;
};
