#pragma once

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The audio of a master clip.
class IAudioClip : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("2E359DD4-A310-4253-BA5C-2308FF0BA17D");

protected:
    ~IAudioClip() override = default;
};

}  // namespace MK
