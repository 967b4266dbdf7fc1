#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

// An undo step that several actions join; an empty reference makes each action its own step.
class ICompoundAction : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("E27A9C40-5B13-4E8D-9F66-0A3C7D1B8E54");

protected:
    ~ICompoundAction() override = default;
};

using ICompoundActionRef = kelcore::classref::InterfaceRef<ICompoundAction>;

}  // namespace MK
