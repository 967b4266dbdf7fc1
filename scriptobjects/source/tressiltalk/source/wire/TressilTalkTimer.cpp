/*
 * Measures elapsed time by subtracting a stored clock reading from a new one; restart replaces the
 * stored reading.
 */
#include "TressilTalkTimer.h"

#include "TressilTalkPlatformUtils.h"

namespace TressilTalkUtils {

Timer::Timer() : mStart(getUTCTimeMilliSeconds()) {}

Timer::~Timer() {}

double Timer::elapsedMilliSeconds() const
{
    return getUTCTimeMilliSeconds() - mStart;
}

void Timer::restart()
{
    mStart = getUTCTimeMilliSeconds();
}

}  // namespace TressilTalkUtils
