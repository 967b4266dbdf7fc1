/*
 * Declares the interface through which callers list the components of a chain by filling a list
 * they supply.
 */
#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

class IComponentChain : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("CAFB2EC3-5BD6-4474-B5D9-1C1F5A57EB21");

    // Appends the chain's components in chain order.
    virtual void GetComponents(ComponentList& components) const = 0;

protected:
    // Protected, so outside code cannot delete a chain through this interface.
    ~IComponentChain() override = default;
};

}  // namespace MK
