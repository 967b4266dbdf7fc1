#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

// Makes the media sources of clips added to a sequence; this host has no class for it.
class ISourceFactory : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("9B5C4D27-0E61-4F3A-A2D8-7C1E5B40F693");

protected:
    ~ISourceFactory() override = default;
};

using ISourceFactoryRef = kelcore::classref::InterfaceRef<ISourceFactory>;

}  // namespace MK
