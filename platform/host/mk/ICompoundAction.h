#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/IAction.h"

namespace MK {

// An undo step that several actions join; an empty reference makes each action its own step.
// Made empty by the class registry (kCompoundActionClassID); it answers as an MK::IAction that
// runs its actions in the order they were added.
class ICompoundAction : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("E27A9C40-5B13-4E8D-9F66-0A3C7D1B8E54");

    // Appends the action; an empty reference throws the null-interface exception.
    virtual void AddAction(IActionRef const& action) = 0;
    virtual bool IsEmpty() const = 0;

protected:
    ~ICompoundAction() override = default;
};

using ICompoundActionRef = kelcore::classref::InterfaceRef<ICompoundAction>;

inline kelcore::classref::ClassID const kCompoundActionClassID
    = kelcore::utility::Guid::FromString("0F4B7C2E-9A61-4D83-B5E0-C3A8271D6F94");

}  // namespace MK
