#pragma once

#include <vector>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

class IProperties;

// Where an action puts its undo step; an empty reference means the project's own history.
class IUndoStack : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("3C8E1F72-A945-4B06-8D2E-6F0B9A5C7D31");

    // One property set per step, from the oldest; LT::kPropertyKey_TextDescription is the text
    // the history shows for it.
    virtual std::vector<kelcore::classref::InterfaceRef<IProperties>> GetEntries() const = 0;

protected:
    ~IUndoStack() override = default;
};

using IUndoStackRef = kelcore::classref::InterfaceRef<IUndoStack>;

}  // namespace MK
