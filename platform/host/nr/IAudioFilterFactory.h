#pragma once

#include <cstdint>
#include <vector>

#include "ar/IAudioFilter.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"

namespace NR {

// The class of the media layer's audio filter factory.
inline kelcore::classref::ClassID const kAudioFilterFactoryClassID
    = kelcore::utility::Guid::FromString("5f697403-f2d5-11d5-abc4-bd5f5f1e5c80");

class IAudioFilterFactory : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("140DB6CB-27EE-4FE2-8D7B-2DFA27C9F310");

    // A filter of the module for audio of that channel type and sample rate; empty when the
    // module is no audio filter or does not work on that channel type. The flags are reserved.
    virtual AR::IAudioFilterRef CreateAudioFilter(std::uint64_t moduleID, std::int32_t channelType,
        kelmediatypes::FrameRate const& sampleRate, std::int32_t flags)
        = 0;
    // The audio filter modules that work on the channel type, as entries that convert to
    // IFilterModule, in a stable order. The flags are reserved (0).
    virtual void GetModules(std::int32_t channelType, std::int32_t flags,
        std::vector<kelcore::classref::InterfaceRef<kelcore::classref::Unknown>>& modules)
        = 0;

protected:
    ~IAudioFilterFactory() override = default;
};

}  // namespace NR
