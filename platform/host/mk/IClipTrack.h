#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The items of a track.
class IClipTrack : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("97198256-46B5-4487-955E-F68F4A4FAEE2");

    // Appends the items in time order: gaps only when includeGaps is non-zero, transitions only
    // when includeTransitions is.
    virtual void GetTrackItems(
        TrackItemList& items, std::int32_t includeGaps, std::int32_t includeTransitions) const = 0;

protected:
    ~IClipTrack() override = default;
};

}  // namespace MK
