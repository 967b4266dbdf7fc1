#pragma once

#include "kelcore/utility/Guid.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"
#include "nr/IFilterModule.h"

namespace NQL {

// Appends an effect of the module to every selected clip, as one undo step. False (nothing
// changes) unless every item is a clip of the sequence of the media type and the module is an
// effect of that type.
bool ApplyFilterOnSelection(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    NR::IFilterModuleRef const& module, kelcore::utility::Guid const& mediaType);

namespace AutoFixUtils {
// Whether the clip of the selection needs the host's automatic fixes when added; this host has
// none to offer.
bool IsAutoFixRequired(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection);
}  // namespace AutoFixUtils

}  // namespace NQL
