#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"

namespace MK {

// A sequence of the project: its tracks in one group per media type.
class ISequence : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("53159737-BA38-446E-93A3-190600B37F9D");

    virtual kelcore::UTF16String GetName() const = 0;
    virtual kelcore::utility::Guid GetGUID() const = 0;
    // The video frame rate (the duration of one frame).
    virtual kelmediatypes::FrameRate GetFrameRate() const = 0;
    // The group of the media type (MK::kMediaType_Video or MK::kMediaType_Audio); empty for any
    // other type.
    virtual ITrackGroupRef GetTrackGroup(kelcore::utility::Guid const& mediaType) const = 0;
    // What the timeline has selected in the sequence; empty for a sequence that is gone.
    virtual ITrackItemSelectionRef GetCurrentSelection() const = 0;

protected:
    ~ISequence() override = default;
};

}  // namespace MK
