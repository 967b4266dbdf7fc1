#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// Something with a component chain: a clip track item, or a track (its mixer chain).
class IComponentOwner : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("E5ACA440-44A0-439B-9424-B88781AFB28F");

    virtual IComponentChainRef GetComponentChain() const = 0;

protected:
    ~IComponentOwner() override = default;
};

}  // namespace MK
