/*
 * Holds the two periods as process-wide atomics, so that one thread can change them while others
 * wait.
 */
#include "TressilTalkEndpointTimes.h"

#include <atomic>

namespace TressilTalkData {

namespace {

std::atomic<long> gCycleMilliseconds {100};
std::atomic<long> gRunningWaitSeconds {300};

}  // namespace

long EndpointTimes::cycleMilliseconds()
{
    return gCycleMilliseconds.load();
}

void EndpointTimes::setCycleMilliseconds(long milliseconds)
{
    // At least 1, so that waiting loops sleep between checks.
    gCycleMilliseconds.store(milliseconds > 0 ? milliseconds : 1);
}

long EndpointTimes::runningWaitSeconds()
{
    return gRunningWaitSeconds.load();
}

void EndpointTimes::setRunningWaitSeconds(long seconds)
{
    // Negative values become 0, which means no wait.
    gRunningWaitSeconds.store(seconds >= 0 ? seconds : 0);
}

void EndpointTimes::reset()
{
    gCycleMilliseconds.store(100);
    gRunningWaitSeconds.store(300);
}

}  // namespace TressilTalkData
