#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// A master clip of the project model: a clip of the project with its media.
class IMasterClip : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("4B1B8EEC-5D08-4A76-AAED-4C8E4841A850");

    virtual kelcore::UTF16String GetName() const = 0;
    virtual std::uint32_t GetMediaCount() const = 0;
    // Empty past the last media.
    virtual IMediaRef GetMediaAt(std::uint32_t index) const = 0;
    // Whether the clip has media of the type (MK::kMediaType_Video or MK::kMediaType_Audio).
    virtual bool HasMedia(kelcore::utility::Guid const& mediaType) const = 0;
    // The clip's index-th clip of the media type: it converts to IVideoClip or IAudioClip; empty
    // when there is none.
    virtual kelcore::classref::InterfaceRef<kelcore::classref::Unknown> GetClip(
        kelcore::utility::Guid const& mediaType, std::uint32_t index) const = 0;

protected:
    ~IMasterClip() override = default;
};

}  // namespace MK
