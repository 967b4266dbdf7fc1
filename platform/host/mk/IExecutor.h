#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

// Where an action is run outside the undo history: a sequence answers as its executor.
class IExecutor : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A3F61C27-0E8D-4B95-8C14-7D2B59E0A6C3");

protected:
    ~IExecutor() override = default;
};

using IExecutorRef = kelcore::classref::InterfaceRef<IExecutor>;

}  // namespace MK
