#pragma once

#include "nql/Handler.h"

namespace NQL {

// The handler of the timeline panel.
inline constexpr HandlerID kTimelineHandlerID = 0x546C696E;  // 'Tlin'

}  // namespace NQL
