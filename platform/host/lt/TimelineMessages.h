#pragma once

#include "kelcore/messaging/TypedMessage.h"
#include "mk/ITrackItem.h"
#include "mk/Refs.h"

namespace LT {

// Broadcast on kStation_TestAutomation: the timeline selects the item, alone or, with the flag,
// in addition to what it has selected.
struct SelectItemInTimeline : kelcore::messaging::TypedMessage<SelectItemInTimeline> {
    static constexpr char const* kTypeName = "LT::SelectItemInTimeline";
    MK::ITrackItemRef mItem;
    bool mAddToSelection = false;
};

}  // namespace LT
