#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"
#include "mk/Refs.h"

namespace MK {

// What the audio mixer needs to know of an audio track.
class IAudioTrack : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("06CAFA7D-F785-4836-8AB2-60624EB222C1");

    // NF::AudioChannelType of the track.
    virtual std::int32_t GetChannelType() const = 0;
    // The track's sample rate, as the duration of one sample.
    virtual kelmediatypes::FrameRate GetSampleRate() const = 0;

protected:
    ~IAudioTrack() override = default;
};

}  // namespace MK
