#pragma once

#include "kelmediatypes/TickTime.h"
#include "mk/Refs.h"

namespace LT::SequenceActions {

// Whether the track is its sequence's narration track, or its background sound track; false for
// an empty track.
bool IsNarrationTrack(MK::IClipTrackRef track);
bool IsBackgroundTrack(MK::IClipTrackRef track);

// Moves the playhead of the sequence (no undo step); nothing for an empty sequence.
void SetSequencePlayerPosition(MK::ISequenceRef sequence, kelmediatypes::TickTime const& position);

}  // namespace LT::SequenceActions
