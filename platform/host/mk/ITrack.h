#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"
#include "mk/Refs.h"

namespace MK {

// A track of a sequence. It also answers as IClipTrack and IComponentOwner, and an audio track
// as IAudioTrack. Renaming goes through the command layer (LT::Track).
class ITrack : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("275D2ADB-2E19-43B9-949D-5CF7B25EEB3A");

    virtual kelcore::UTF16String GetName() const = 0;
    virtual kelcore::utility::Guid GetMediaType() const = 0;
    // The position in its group.
    virtual std::uint32_t GetIndex() const = 0;

protected:
    ~ITrack() override = default;
};

}  // namespace MK
