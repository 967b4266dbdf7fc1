/*
 * Keeps two process-wide wait lengths in atomics, so one thread can change them while others read.
 * Relaxed order is enough because neither value announces other data.
 */
#include "TressilTalkWaitTimes.h"

#include <atomic>

namespace TressilTalkData {

namespace {

const double kSendTimeoutSeconds = 10.0;
const long kPingSecondMilliseconds = 1000;

std::atomic<double> sSendTimeoutSeconds(kSendTimeoutSeconds);
std::atomic<long> sPingSecondMilliseconds(kPingSecondMilliseconds);

}  // namespace

double WaitTimes::sendTimeoutSeconds()
{
    return sSendTimeoutSeconds.load(std::memory_order_relaxed);
}

void WaitTimes::setSendTimeoutSeconds(double seconds)
{
    // A negative value becomes 0, and so does NaN, for which the comparison is false.
    sSendTimeoutSeconds.store(seconds > 0 ? seconds : 0, std::memory_order_relaxed);
}

long WaitTimes::pingSecondMilliseconds()
{
    return sPingSecondMilliseconds.load(std::memory_order_relaxed);
}

void WaitTimes::setPingSecondMilliseconds(long milliseconds)
{
    sPingSecondMilliseconds.store(milliseconds > 0 ? milliseconds : 0, std::memory_order_relaxed);
}

// The two stores are separate, so a concurrent reader can see one value reset and the other not
// yet.
void WaitTimes::reset()
{
    setSendTimeoutSeconds(kSendTimeoutSeconds);
    setPingSecondMilliseconds(kPingSecondMilliseconds);
}

}  // namespace TressilTalkData
