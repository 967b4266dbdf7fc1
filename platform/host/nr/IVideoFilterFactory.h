#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelcore/classref/InterfaceRef.h"

namespace NR {

inline kelcore::classref::ClassID const kVideoFilterFactoryClassID
    = kelcore::utility::Guid::FromString("34E537A8-0694-411f-B6DC-1377263DC87B");

class IVideoFilterFactory : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("8B0E5F2A-6C41-4D97-A3B8-1E7F09C4D652");

    // Every video filter module for the selector (0xFFFFFFFF: all), as entries that convert to
    // IFilterModule, in a stable order.
    virtual void GetModules(
        std::uint32_t selector, std::vector<kelcore::classref::InterfaceRef<kelcore::classref::Unknown>>& modules)
        = 0;

protected:
    ~IVideoFilterFactory() override = default;
};

}  // namespace NR
