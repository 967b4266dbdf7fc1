#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"
#include "kelmediatypes/PixelAspectRatio.h"
#include "kelmediatypes/TickTime.h"
#include "mk/IDVDLayoutTree.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"

namespace MK {

// A frame's rectangle in pixels; right and bottom lie just outside it.
struct FrameRect {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;

    std::uint32_t Width() const { return right - left; }
    std::uint32_t Height() const { return bottom - top; }
};

// A sequence of the project: its tracks in one group per media type.
class ISequence : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("53159737-BA38-446E-93A3-190600B37F9D");

    virtual kelcore::UTF16String GetName() const = 0;
    virtual kelcore::utility::Guid GetGUID() const = 0;
    // The video frame rate (the duration of one frame).
    virtual kelmediatypes::FrameRate GetFrameRate() const = 0;
    virtual FrameRect GetFrameBounds() const = 0;
    virtual kelmediatypes::PixelAspectRatio GetPixelAspectRatio() const = 0;
    virtual std::uint32_t GetFieldType() const = 0;
    // The duration of one audio sample.
    virtual kelmediatypes::FrameRate GetAudioFrameRate() const = 0;
    // The end of the last item on any track; zero for an empty sequence.
    virtual kelmediatypes::TickTime GetEndTime() const = 0;
    // The group of the media type (MK::kMediaType_Video or MK::kMediaType_Audio); empty for any
    // other type.
    virtual ITrackGroupRef GetTrackGroup(kelcore::utility::Guid const& mediaType) const = 0;
    // What the timeline has selected in the sequence; empty for a sequence that is gone.
    virtual ITrackItemSelectionRef GetCurrentSelection() const = 0;
    // Empty until the host built the sequence's DVD layout.
    virtual IDVDLayoutTreeRef GetDVDLayoutTree() const { return {}; }

protected:
    ~ISequence() override = default;
};

}  // namespace MK
