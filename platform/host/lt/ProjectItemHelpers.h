#pragma once

#include "kelmediatypes/FrameRate.h"
#include "kelmediatypes/TickTime.h"
#include "mk/Refs.h"

namespace LT::ProjectItemHelpers {

// What kind of entry of the project panel an item is; false for an empty item.
bool IsMedia(MK::IProjectItemRef const& item);
bool IsSequence(MK::IProjectItemRef const& item);
bool IsBin(MK::IProjectItemRef const& item);

// The length of the clip's media; 0 for an empty clip.
kelmediatypes::TickTime GetMediaDuration(MK::IMasterClipRef const& masterClip);
// The rate edits of the item's clip align to: its video frame rate, else its audio sample rate,
// else kFrameRate_Zero.
kelmediatypes::FrameRate GetProjectItemFrameRate(MK::IProjectItemRef const& item);

}  // namespace LT::ProjectItemHelpers
