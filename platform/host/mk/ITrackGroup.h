#pragma once

#include <cstdint>

#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The tracks of one media type of a sequence, by index.
class ITrackGroup : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("36972507-AA8D-4352-B700-C0D5607C080E");

    virtual kelcore::utility::Guid GetMediaType() const = 0;
    virtual std::uint32_t GetTrackCount() const = 0;
    // Appends every track of the group in the group's order.
    virtual void GetTracks(TrackList& tracks) const = 0;
    // Empty past the last track.
    virtual ITrackRef GetTrackAt(std::uint32_t index) const = 0;
    virtual IClipTrackRef GetClipTrack(std::uint32_t index) const = 0;

protected:
    ~ITrackGroup() override = default;
};

}  // namespace MK
