/*
 * Keeps the backend's wait lengths in one process-wide set of atomics, so one thread may change
 * them while another reads. The initial values stand both in the member initialisers and in reset,
 * and the two must be changed together.
 */
#include "IDEBackendWaits.h"

#include <atomic>

namespace VlObjects {

namespace {

struct Waits {
    std::atomic<long> launchWait {120000};
    std::atomic<long> launchPoll {1000};
    std::atomic<unsigned long> idle {50};
    std::atomic<unsigned long> aliveTicks {50};
};

Waits& waits()
{
    // Built on first use, so the values are ready even for other static initialisers.
    static Waits all;
    return all;
}

}  // namespace

long IDEBackendWaits::launchWaitMilliseconds()
{
    return waits().launchWait;
}
long IDEBackendWaits::launchPollMilliseconds()
{
    return waits().launchPoll;
}
unsigned long IDEBackendWaits::idleMilliseconds()
{
    return waits().idle;
}
unsigned long IDEBackendWaits::aliveCheckTicks()
{
    return waits().aliveTicks;
}

// Each value is stored by itself; a reader in between can see old and new values mixed.
void IDEBackendWaits::set(long launchWait, long launchPoll, unsigned long idle, unsigned long aliveTicks)
{
    waits().launchWait = launchWait;
    waits().launchPoll = launchPoll;
    waits().idle = idle;
    waits().aliveTicks = aliveTicks;
}

void IDEBackendWaits::reset()
{
    set(120000, 1000, 50, 50);
}

}  // namespace VlObjects
