#pragma once

#include <cstdint>

#include "vz/VZPluginManager.h"

namespace LT::VZTagUtils {

// Whether the media of that catalogue id still has to be analysed by the filter: true unless a
// clip of that media records the filter as run. An empty filter needs nothing.
bool NeedsAnalysisForFilter(VZ::IVZFilterModuleRef const& filter, std::uint32_t mediaID);

}  // namespace LT::VZTagUtils
