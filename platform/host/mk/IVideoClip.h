#pragma once

#include <cstdint>

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The video of a master clip.
class IVideoClip : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("9F26C30F-2C6E-4BC4-AEA3-B2FD8B557C2A");

    // The frame as left, top, width and height.
    virtual void GetFrameRect(std::int32_t (&rect)[4]) const = 0;

protected:
    ~IVideoClip() override = default;
};

}  // namespace MK
