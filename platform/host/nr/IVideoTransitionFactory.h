/*
 * Declares the factory that lists the video transition modules, with the class ID it is registered
 * under.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "nr/IVideoTransitionModule.h"

namespace NR {

// The registry finds the class by this ID; kInterfaceID below identifies the interface of an
// object.
inline kelcore::classref::ClassID const kVideoTransitionFactoryClassID
    = kelcore::utility::Guid::FromString("E051DEFB-E6DB-4085-B934-2673A966733C");

class IVideoTransitionFactory : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("2F9C6A1E-B85D-4E03-97A4-C6D12E0B5F38");

    // Every video transition module, in a stable order.
    virtual void GetModules(std::vector<IVideoTransitionModuleRef>& modules) = 0;

protected:
    // Protected, so that no holder deletes the factory through it.
    ~IVideoTransitionFactory() override = default;
};

}  // namespace NR
