/*
 * Declares the factory that lists the audio transition modules, with the class ID it is registered
 * under.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "nr/IAudioTransitionModule.h"

namespace NR {

// Names the class in the registry; kInterfaceID below names the interface asked of an object.
inline kelcore::classref::ClassID const kAudioTransitionFactoryClassID
    = kelcore::utility::Guid::FromString("32956449-A667-4dad-AF2A-35011A808D74");

class IAudioTransitionFactory : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("D47B13C9-0E2A-4F65-8C91-5A3E7F60B2D4");

    // Every audio transition module, in a stable order.
    virtual void GetModules(std::vector<IAudioTransitionModuleRef>& modules) = 0;

protected:
    // Protected, so that no holder deletes the factory through it.
    ~IAudioTransitionFactory() override = default;
};

}  // namespace NR
