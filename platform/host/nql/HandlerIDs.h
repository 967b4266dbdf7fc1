#pragma once

#include "nql/Handler.h"

namespace NQL {

// The handler of the timeline panel.
inline constexpr HandlerID kTimelineHandlerID = 0x546C696E;  // 'Tlin'
// The handler of the program monitor.
inline constexpr HandlerID kMonitorHandlerID = 0x4D6F6E69;  // 'Moni'

}  // namespace NQL
