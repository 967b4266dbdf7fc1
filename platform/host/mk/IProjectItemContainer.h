#pragma once

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// A bin: its direct children.
class IProjectItemContainer : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A6904F98-E020-485C-8A54-12103F52D514");

    // Appends the children in the order the panel shows them.
    virtual void GetChildren(ProjectItemList& children) const = 0;

protected:
    ~IProjectItemContainer() override = default;
};

}  // namespace MK
