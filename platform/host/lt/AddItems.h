#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kelmediatypes/TickTime.h"
#include "mk/ICompoundAction.h"
#include "mk/IMasterClip.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"

namespace LT {

using TimeRangeList = std::vector<std::pair<kelmediatypes::TickTime, kelmediatypes::TickTime>>;

// Whether the clip is a title drawn over a background of its own.
bool ClipHasSolidBackground(MK::IMasterClipRef const& masterClip);

namespace SequenceActions {

// Adds the selection's clip at the time: its video on the video track of the first index, its
// audio on the audio track of the second, each as long as the clip. With the first flag the
// items from the time on move later to make room; otherwise the room must be free. Refused
// (false, nothing changes) for a time before the start, a track index out of range, a time inside
// a clip, a clip of no length or of another project, or when the host's reaction refuses. The
// host's reaction to the action (settings overwrites, say) runs after the clip is in.
bool AddItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    kelmediatypes::TickTime const& time, std::int64_t videoTrack, std::int64_t audioTrack, bool insert, bool flag2,
    bool flag3, bool flag4, bool autoFix, TimeRangeList const& ranges, bool solidBackground, bool flag7,
    MK::ICompoundActionRef const& compound, bool flag8, bool flag9);

}  // namespace SequenceActions
}  // namespace LT
