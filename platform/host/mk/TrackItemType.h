#pragma once

#include <cstdint>

namespace MK {

// The kinds of track item, as ITrackItem::GetType numbers them; newer hosts may add others.
enum TrackItemType : std::int32_t {
    kTrackItemType_Gap = 0,
    kTrackItemType_Clip = 1,
    kTrackItemType_Transition = 2,
    kTrackItemType_Preview = 3,
    kTrackItemType_Feedback = 4,
};

}  // namespace MK
