#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace YRL {

// A long operation the host runs in one go (an export, say).
class IBatchOperation : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("5B7E2C19-84D3-4F6A-B0E1-2D9C6A3F7E48");

    // Runs the operation to its end; false when it did not finish.
    virtual bool Run() = 0;

protected:
    ~IBatchOperation() override = default;
};

using IBatchOperationRef = kelcore::classref::InterfaceRef<IBatchOperation>;

}  // namespace YRL
