#pragma once

#include "kelcore/utility/Guid.h"
#include "model/MediaTypes.h"

namespace MK {

inline kelcore::utility::Guid const& kMediaType_Video = host::model::kVideoMediaType;
inline kelcore::utility::Guid const& kMediaType_Audio = host::model::kAudioMediaType;

}  // namespace MK
