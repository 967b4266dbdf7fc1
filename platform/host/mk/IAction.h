#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

// A change of the project that the host can run, on its undo history or outside it. Actions are
// made by the host's editors; running one is the command layer's business.
class IAction : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("5D0B3E8A-71C4-4F29-B6A2-94E1C07D3F58");

protected:
    ~IAction() override = default;
};

using IActionRef = kelcore::classref::InterfaceRef<IAction>;

}  // namespace MK
