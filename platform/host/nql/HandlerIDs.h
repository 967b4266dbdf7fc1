#pragma once

#include "nql/Handler.h"

namespace NQL {

// The handler of the timeline panel.
inline constexpr HandlerID kTimelineHandlerID = 0x546C696E;  // 'Tlin'
// The handler of the effect-controls panel (which shows the interactive titler).
inline constexpr HandlerID kEffectControlsHandlerID = 0x45436E74;  // 'ECnt'

}  // namespace NQL

namespace NQL {

// The handler of the monitor panel.
inline constexpr HandlerID kMonitorHandlerID = 0x4D6F6E69;  // 'Moni'

}  // namespace NQL
