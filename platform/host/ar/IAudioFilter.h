/*
 * Declares the interface that tells a filter's module, channel type and sample rate, with a
 * reference type to hold it by.
 */
#pragma once

#include <cstdint>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"

namespace AR {

// An audio filter instance, ready to go into a mixer slot.
class IAudioFilter : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("1E455A8B-AD51-484B-92C7-A61377F33B34");

    virtual std::uint64_t GetModuleID() const = 0;
    virtual std::int32_t GetChannelType() const = 0;
    virtual kelmediatypes::FrameRate GetSampleRate() const = 0;

protected:
    // Protected, so code outside the class hierarchy cannot delete a filter through this
    // interface.
    ~IAudioFilter() override = default;
};

using IAudioFilterRef = kelcore::classref::InterfaceRef<IAudioFilter>;

}  // namespace AR
