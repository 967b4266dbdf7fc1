#pragma once

#include <cstdint>
#include <vector>

#include "mk/Refs.h"

namespace LT {

// The host's check that two clips show the same media: the whole content of their files is
// equal. The two numbers and the count are the test harness's tuning and are only logged.
// False when a clip is empty or its file cannot be read.
bool LTCompareTwoMedia(MK::IMasterClipRef const& first, MK::IMasterClipRef const& second, double param1, double param2,
    std::uint32_t count);

// The same at points: at each point (a position in the files) the next count units of both
// files are equal; a file that ends early only matches one that ends there too.
bool LTCompareTwoMediaAtPoints(MK::IMasterClipRef const& first, MK::IMasterClipRef const& second,
    std::vector<std::uint32_t> points, std::uint32_t count);

}  // namespace LT
