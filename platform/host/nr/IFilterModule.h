#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "nf/AudioChannelType.h"

namespace NR {

// An effect module of the media layer. An audio effect's module also answers as
// IAudioFilterModule.
class IFilterModule : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("23059E56-E34D-4FC2-92A8-4A9B5EC444A6");

    virtual kelcore::UTF16String GetDisplayName() const = 0;
    // What a factory makes a filter of.
    virtual std::uint64_t GetModuleID() const = 0;

protected:
    ~IFilterModule() override = default;
};

using IFilterModuleRef = kelcore::classref::InterfaceRef<IFilterModule>;

}  // namespace NR
