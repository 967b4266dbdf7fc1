#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"
#include "mk/Refs.h"
#include "mk/TrackItemType.h"

namespace MK {

// One item of a track. A clip also answers as IClipTrackItem and IComponentOwner.
class ITrackItem : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("78278629-A3B1-4BAF-ACA6-9A16652F6B69");

    // An MK::TrackItemType, or a value of a newer host.
    virtual std::int32_t GetType() const = 0;
    virtual kelmediatypes::TickTime GetStart() const = 0;
    virtual kelmediatypes::TickTime GetEnd() const = 0;
    virtual kelcore::utility::Guid GetMediaType() const = 0;

protected:
    ~ITrackItem() override = default;
};

}  // namespace MK
