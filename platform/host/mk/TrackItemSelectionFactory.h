#pragma once

#include <cstdint>

#include "kelmediatypes/FrameRate.h"
#include "mk/ISourceFactory.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"

namespace MK {

namespace TrackItemSelectionMode {
using Type = std::int32_t;
}

namespace TrackItemSelectionFactory {

// A new, empty selection.
ITrackItemSelectionRef CreateSelection();
// A selection of a clip to add to a sequence. Throws the null-interface exception for an empty
// master clip.
ITrackItemSelectionRef CreateSelection(IMasterClipRef const& masterClip, kelmediatypes::FrameRate const& frameRate,
    ISourceFactoryRef const& sources, bool flag, TrackItemSelectionMode::Type mode, bool secondFlag);

}  // namespace TrackItemSelectionFactory
}  // namespace MK
