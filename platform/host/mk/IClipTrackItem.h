#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

class IClipTrackItem : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("033D61C5-3036-484F-84CE-882EE3D289A1");

    // Empty when the clip has lost its child clip.
    virtual IChildClipRef GetChildClip() const = 0;
    // The child clip's name, read without a view of the child clip; false (name untouched) when
    // the clip has lost its child clip or is gone.
    virtual bool GetChildClipName(kelcore::UTF16String& name) const = 0;

protected:
    ~IClipTrackItem() override = default;
};

}  // namespace MK
