#include "TressilTalkUtils.h"

#include "TressilTalkPlatformUtils.h"

#include <cmath>

namespace TressilTalkUtils {

long getTimeSeconds()
{
    return static_cast<long>(std::floor(getUTCTimeMilliSeconds() / 1000.0));
}

}  // namespace TressilTalkUtils
