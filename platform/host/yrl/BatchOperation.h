#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace YRL {

// One render job of the host.
class IBatchOperation : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("B08E5C37-92D1-4F6A-A7C4-1E63D9B5F820");

    // Runs the operation to its end (an export renders and writes its file); whether it finished.
    virtual bool Run() = 0;

protected:
    ~IBatchOperation() override = default;
};

using IBatchOperationRef = kelcore::classref::InterfaceRef<IBatchOperation, kelcore::classref::Unknown>;

}  // namespace YRL
