#pragma once

#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace LT {

// An editing mode the host can make sequences in.
struct EditingMode {
    kelcore::utility::Guid guid;
    kelcore::UTF16String name;
};

using EditingModeList = std::vector<EditingMode>;

inline kelcore::classref::ClassID const kEditingModeFactoryClassID
    = kelcore::utility::Guid::FromString("53BBA6D5-4767-4593-BEEB-C51625F37CF2");

class IEditingModeFactory : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("0E3F7A92-6B1C-4D25-8F40-91C7D2A3B5E6");

    // Every editing mode the host knows, in the host's order.
    virtual EditingModeList GetEditingModes() const = 0;

protected:
    ~IEditingModeFactory() override = default;
};

// The host's own start and stop register and unregister the factory's class.
void RegisterEditingModeFactory();
void UnregisterEditingModeFactory();

}  // namespace LT
