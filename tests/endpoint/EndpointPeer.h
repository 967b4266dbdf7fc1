#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// A ttpeer process: lines go to its standard input, its standard output is read line by
// line. Killed when the object goes.
class EndpointPeer {
public:
    explicit EndpointPeer(const std::vector<std::string>& arguments);
    ~EndpointPeer();
    EndpointPeer(const EndpointPeer&) = delete;
    EndpointPeer& operator=(const EndpointPeer&) = delete;

    // The name after "READY", empty when the peer did not get ready.
    std::string waitReady();
    std::optional<std::string> readLine(int waitMs = 5000);
    void command(const std::string& line);
    // Lines up to and including the first that equals line; false when it did not come
    // within the wait.
    bool waitForLine(const std::string& line, int waitMs = 5000);
    // Stops the process (it reads nothing, its ports stay served) until resume; true once it
    // has stopped.
    bool pause();
    void resume();
    void kill();

private:
    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1;
    std::string mBuffered;
};
