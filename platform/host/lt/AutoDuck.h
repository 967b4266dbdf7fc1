#pragma once

#include <cstdint>

#include "mk/Refs.h"

namespace LT {

// How the audio mixer treats a track when it lowers one track under another.
enum AutoDuckCriteria : std::int32_t {
    kAutoDuckCriteria_Unknown = 0,
    kAutoDuckCriteria_Foreground = 1,
    kAutoDuckCriteria_Background = 2,
    kAutoDuckCriteria_Disabled = 3
};

// The stored criteria of a track of the sequence; kAutoDuckCriteria_Unknown for a track that is
// not one of the sequence's.
AutoDuckCriteria GetClipTrackAutoDuckCriteria(MK::ISequenceRef const& sequence, MK::IClipTrackRef const& track);
// Stores the value as it is (one undo step); nothing for a track that is not one of the sequence's.
void SetClipTrackAutoDuckCriteria(
    MK::ISequenceRef const& sequence, MK::IClipTrackRef const& track, AutoDuckCriteria criteria);

}  // namespace LT
