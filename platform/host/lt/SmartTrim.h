#pragma once

#include "mk/Refs.h"

namespace LT::SmartTrim {

// Whether smart trim can work on the item; false for an empty item.
bool IsItemValidToSmartTrim(MK::ITrackItemRef const& item);

}  // namespace LT::SmartTrim
