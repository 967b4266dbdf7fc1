#pragma once

#include "kelcore/utility/Guid.h"
#include "model/MediaTypes.h"

namespace MK {

inline kelcore::utility::Guid const& kMediaType_Video = host::model::kVideoMediaType;
inline kelcore::utility::Guid const& kMediaType_Audio = host::model::kAudioMediaType;
// Every media type of a clip at once, where an operation takes a type.
inline kelcore::utility::Guid const& kMediaType_Any = host::model::kAnyMediaType;

}  // namespace MK
