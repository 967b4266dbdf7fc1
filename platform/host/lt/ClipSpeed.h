#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelmediatypes/TickTime.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"
#include "tvn/Commander.h"

namespace LT {

// What the host asks in place of showing its clip speed dialog: the values it proposes, which
// the answer may change; false cancels.
class ClipSpeedDialog {
public:
    virtual ~ClipSpeedDialog() = default;
    virtual bool DoClipSpeedDialog(TVN::Commander* commander, kelcore::classref::InterfaceRef<MK::IProject> project,
        double& speed, bool& linked, kelmediatypes::TickTime& duration, kelmediatypes::TickTime const& original,
        bool& ripple, bool& flag3, bool& reverse, bool& flag5, bool& keepPitch, bool& flag7, bool in1, bool in2,
        bool in3)
        = 0;
};

// Whether the selection's speed can be changed: it holds clips of the sequence only.
bool QueryClipSpeed(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection);
// Asks the dialog with the first clip's speed and length and gives every selected clip the
// answer's speed, length, reverse and pitch settings, as one undo step. Refused for a speed that
// is not positive, a length that is not, a cancelled dialog or a selection QueryClipSpeed refuses.
bool DoClipSpeed(TVN::Commander* commander, MK::IProjectRef const& project, MK::ISequenceRef const& sequence,
    MK::ITrackItemSelectionRef const& selection, bool flag, ClipSpeedDialog* dialog);

}  // namespace LT
