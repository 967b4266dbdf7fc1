#pragma once

#include "qpv/ViewFactory.h"

namespace QPV {

// The workspace's timeline panel.
inline constexpr ViewID kTimelineViewID = 1004;

}  // namespace QPV
