#pragma once

#include "qpv/ViewFactory.h"

namespace QPV {

// The instant-movies panel of the workspace.
inline constexpr ViewID kInstantMoviesViewID = 1012;

}  // namespace QPV
