#pragma once

#include <cstdint>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace NR {

// What a player favours when it cannot keep up; 0 is the host's default.
using PlaybackPreference = std::int32_t;

// A player of a sequence.
class IPlayer : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("5E7A0C3B-94D2-4F18-B6A1-C80E2F4D9B73");

    virtual bool IsPlaying() const = 0;

protected:
    ~IPlayer() override = default;
};

using IPlayerRef = kelcore::classref::InterfaceRef<IPlayer>;

}  // namespace NR
