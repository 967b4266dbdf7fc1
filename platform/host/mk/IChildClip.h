#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The part of a master clip that a track item plays.
class IChildClip : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("1EB3D3DB-4CFD-4296-A186-47C3BA96D0B9");

    virtual kelcore::UTF16String GetName() const = 0;
    virtual IMasterClipRef GetMasterClip() const = 0;

protected:
    ~IChildClip() override = default;
};

}  // namespace MK
