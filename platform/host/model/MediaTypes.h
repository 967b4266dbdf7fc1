/*
 * Maps the model's media kinds to the ids that name them.
 */
#pragma once

#include "kelcore/utility/Guid.h"
#include "model/ProjectState.h"

namespace host::model {

// The project model's media type ids.
inline kelcore::utility::Guid const kVideoMediaType
    = kelcore::utility::Guid::FromString("38340AD4-4DF7-4A78-8015-C015996C36E6");
inline kelcore::utility::Guid const kAnyMediaType
    = kelcore::utility::Guid::FromString("97198256-46B5-4487-955E-F68F4A4FAEE3");
inline kelcore::utility::Guid const kAudioMediaType
    = kelcore::utility::Guid::FromString("EC352EF2-A63D-4C72-8A53-985F3BE344F4");

// Every kind but video gives the audio id, and kAnyMediaType is never returned. The reference
// stays valid, as it names a namespace constant.
inline kelcore::utility::Guid const& MediaTypeOf(MediaKind media)
{
    return media == MediaKind::kVideo ? kVideoMediaType : kAudioMediaType;
}

}  // namespace host::model
