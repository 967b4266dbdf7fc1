/*
 * Turns the platform's millisecond clock into whole seconds and formats a time as local text.
 */
#include "TressilTalkClock.h"

#include "TressilTalkPlatformUtils.h"

#include <cmath>
#include <ctime>

using VlObjects::SoString;

namespace TressilTalkUtils {

long getTimeSeconds()
{
    // Rounds down even before 1970: 1999 ms gives 1, and -500 ms gives -1 where a bare cast would
    // give 0.
    return static_cast<long>(std::floor(getUTCTimeMilliSeconds() / 1000.0));
}

SoString getTimeString(const long* seconds)
{
    const std::time_t when
        = seconds != nullptr ? static_cast<std::time_t>(*seconds) : static_cast<std::time_t>(getTimeSeconds());
    std::tm local {};
    // Stays empty, and is returned so, when the time cannot be converted.
    char text[16] = "";
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return SoString(text);
}

}  // namespace TressilTalkUtils
