#pragma once
#include <string>
#include <vector>

namespace vnos {

class LocalPort;

// A thread's run loop: ports are attached to it in named modes, and running it in a mode polls
// the ports of that mode. Each thread has its own (current()).
class RunLoop {
public:
    static RunLoop& current();

    void addSource(LocalPort* port, std::string const& mode);
    void removeSource(LocalPort* port, std::string const& mode);
    bool containsSource(LocalPort* port, std::string const& mode) const;
    // Removes a port from every mode (before the port goes away).
    void forget(LocalPort* port);

    enum Result { kFinished = 1, kTimedOut = 3, kHandledSource = 4 };
    // Polls the mode's ports until the time is up (0: once, without waiting); with
    // returnAfterSourceHandled it returns as soon as a block was handed over.
    Result runInMode(std::string const& mode, double seconds, bool returnAfterSourceHandled);

private:
    struct Source {
        LocalPort* port;
        std::string mode;
    };
    std::vector<Source> mSources;
};

}  // namespace vnos
