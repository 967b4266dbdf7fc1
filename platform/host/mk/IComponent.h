#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"
#include "mk/Refs.h"

namespace MK {

// One effect instance of a chain with its parameters.
class IComponent : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A746922A-9F0A-45A1-AD69-B6D22D6BF586");

    virtual kelcore::UTF16String GetDisplayName() const = 0;
    virtual std::uint32_t GetID() const = 0;
    // Appends every parameter in the component's order.
    virtual void GetParams(ComponentParamList& params) const = 0;

protected:
    ~IComponent() override = default;
};

}  // namespace MK
