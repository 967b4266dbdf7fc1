#pragma once

#include <cstdint>

#include "kelmediatypes/TickTime.h"
#include "mk/ICompoundAction.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"

// Edits that move the clips of a selection or their edges. Each checks that every item is a
// clip of the sequence, records the call, and is one undo step; a refused edit changes nothing
// and answers false. Gaps follow the clips (the track's holes are its gaps).
namespace LT::SequenceActions {

// The clip shows other media: its media time moves by the offset, its place does not.
bool SlipItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    kelmediatypes::TickTime const& offset, bool flag);
// The clip moves by the offset; the clip before it ends and the one after it starts that much
// later, so the track's length stays.
bool SlideItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    kelmediatypes::TickTime const& offset, bool flag);
// The edit point at the clip's start (edge 0) or end (edge 1) moves by the offset, for the
// clip and its neighbour there.
bool RollItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, std::int32_t edge,
    kelmediatypes::TickTime const& offset, bool flag);
// The clips move by the offset in time and by the first offset in tracks when they are video,
// by the second when they are audio. Both sequences must be the one the clips are in.
bool MoveItems(MK::ISequenceRef const& sequence, MK::ISequenceRef const& target,
    MK::ITrackItemSelectionRef const& selection, kelmediatypes::TickTime const& offset, std::int64_t videoTrackOffset,
    std::int64_t audioTrackOffset, bool flag1, bool flag2, bool flag3, bool flag4, bool flag5, bool flag6, bool flag7,
    MK::ICompoundActionRef const& compound);
// The clip's start (edge 0) or end (edge 1) moves by the ticks. With the third flag the clip
// is time-stretched: its speed changes so that it plays the same media in the new length;
// otherwise it shows more or less of its media.
bool TrimItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, std::int32_t edge,
    kelmediatypes::TickTime const& ticks, bool flag1, bool flag2, bool stretch, bool flag4, bool flag5, bool flag6,
    MK::ICompoundActionRef const& compound);

}  // namespace LT::SequenceActions
