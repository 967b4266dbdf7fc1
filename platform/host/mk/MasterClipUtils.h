#pragma once

#include <cstdint>

#include "mk/Refs.h"

namespace MK {

namespace MasterClipUtils {
// The clip's media at the index; empty for an empty clip or an index past its media.
IMediaRef GetMedia(IMasterClipRef const& masterClip, std::uint32_t index);
// The sequence of a sequence item's master clip; empty for any other clip.
ISequenceRef GetSequence(IMasterClipRef const& masterClip);
}  // namespace MasterClipUtils

}  // namespace MK
