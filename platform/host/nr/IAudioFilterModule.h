/*
 * Declares the interface through which an audio effect module tells which channel types it works
 * on.
 */
#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "nf/AudioChannelType.h"

namespace NR {

class IAudioFilterModule : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("BC9E6E9D-CFC3-43B0-B74B-B12743CAC5A2");

    virtual bool SupportsChannelType(NF::AudioChannelType channelType) const = 0;

protected:
    // Protected, so that a holder cannot delete the object through this interface.
    ~IAudioFilterModule() override = default;
};

}  // namespace NR
