/*
 * Keeps a list of port and mode pairs per thread and polls the ports of one mode in passes until a
 * deadline. Blocks are handed over inside LocalPort::poll, on the thread running the loop. The
 * list holds plain pointers and owns nothing, so forget has to come before a port is destroyed.
 */
#include "ports/RunLoop.h"
#include "ports/LocalPort.h"

#include <algorithm>
#include <chrono>

namespace vnos {

RunLoop& RunLoop::current()
{
    thread_local RunLoop loop;
    return loop;
}

void RunLoop::addSource(LocalPort* port, std::string const& mode)
{
    if (!containsSource(port, mode))
        mSources.push_back(Source {port, mode});
}

void RunLoop::removeSource(LocalPort* port, std::string const& mode)
{
    mSources.erase(std::remove_if(mSources.begin(), mSources.end(),
                       [&](Source const& s) { return s.port == port && s.mode == mode; }),
        mSources.end());
}

bool RunLoop::containsSource(LocalPort* port, std::string const& mode) const
{
    return std::any_of(
        mSources.begin(), mSources.end(), [&](Source const& s) { return s.port == port && s.mode == mode; });
}

void RunLoop::forget(LocalPort* port)
{
    mSources.erase(std::remove_if(mSources.begin(), mSources.end(), [&](Source const& s) { return s.port == port; }),
        mSources.end());
}

RunLoop::Result RunLoop::runInMode(std::string const& mode, double seconds, bool returnAfterSourceHandled)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    bool any = false;
    do {
        // Copied because a receive function run by poll may add or remove sources, which would
        // upset a walk over mSources; the copied ports must live until the pass ends.
        std::vector<LocalPort*> ports;
        for (auto const& source : mSources)
            if (source.mode == mode)
                ports.push_back(source.port);
        if (ports.empty())
            return kFinished;
        bool handled = false;
        for (auto* port : ports) {
            // Only the last port of a pass may wait, so that the others are not held up.
            int wait = 0;
            if (port == ports.back()) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                // The cap brings the other ports round again soon: 250 ms left gives a wait of 10,
                // 4 ms left gives 4.
                wait = left.count() > 0 ? int(std::min<long>(left.count(), 10)) : 0;
            }
            // poll stands first so that it runs even after an earlier port has handled a block.
            handled = port->poll(wait) > 0 || handled;
        }
        any = any || handled;
        if (handled && returnAfterSourceHandled)
            return kHandledSource;
    } while (std::chrono::steady_clock::now() < deadline);
    return any ? kHandledSource : kTimedOut;
}

}  // namespace vnos
