#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelmediatypes/TickTime.h"
#include "mk/ITrackItemGroup.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"
#include "nr/ITransitionModule.h"

// Edits that change what a track holds: effects, names, items, gaps and transitions. Each
// checks its arguments, records the call and is one undo step; a refused edit changes nothing.
namespace LT::SequenceActions {

// Removes the effects of the selected clips: with the third flag those the user added, with the
// first also the fixed ones (motion, opacity, volume). The other flags are the host's own.
bool ClearTrackItemEffects(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, bool fixed,
    bool flag2, bool added, bool flag4, bool flag5, bool flag6);
// Renames the clip (its child clip); an empty name is refused.
bool RenameTrackItem(MK::ISequenceRef const& sequence, MK::ITrackItemRef const& item,
    MK::ITrackItemGroupRef const& group, kelcore::UTF16String const& name);
// Takes the selected clips off their tracks; with the third flag the later items close up.
bool RemoveItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, bool flag1, bool flag2,
    bool ripple, MK::IProjectRef const& project);
// Removes a gap of the sequence; the items after it on its track close up.
bool RippleDeleteEmptyItem(MK::ISequenceRef const& sequence, MK::ITrackItemRef const& gap);

// A transition of the duration at an edge of a clip on the track (the edge time is a clip's start
// or end there), placed so that the alignment's share of it lies before the edge. Answers 0,
// or kTransitionRefused without a module, for a track of another sequence, no clip edge at the
// time, a duration that is not positive, an alignment outside 0 to 1, or a place before the
// sequence's start or over another transition.
inline constexpr std::int32_t kTransitionRefused = -1;
std::int32_t ApplyTransition(MK::ISequenceRef const& sequence, MK::ITrackRef const& track,
    NR::ITransitionModuleRef const& module, kelmediatypes::TickTime const& edge,
    kelmediatypes::TickTime const& duration, float alignment, bool flag1, bool flag2, bool flag3);

}  // namespace LT::SequenceActions
