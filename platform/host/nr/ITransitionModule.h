#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace NR {

// What video and audio transition modules have in common: what the sequence places.
class ITransitionModule : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("B4D17A3E-2C58-4F90-8E61-5A2F0C9D7B18");

    virtual kelcore::UTF16String GetDisplayName() const = 0;

protected:
    ~ITransitionModule() override = default;
};

using ITransitionModuleRef = kelcore::classref::InterfaceRef<ITransitionModule>;

}  // namespace NR
