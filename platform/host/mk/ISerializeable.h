#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

class DataWriter;

// What the host can write into a project or a data file: every section of a clip is one.
class ISerializeable : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("5C1E2A7B-93D4-4F60-8B1A-2E7C4D9F0A35");

    // Writes the object's content into the node.
    virtual void WriteTo(DataWriter& node) const = 0;

protected:
    ~ISerializeable() override = default;
};

using ISerializeableRef = kelcore::classref::InterfaceRef<ISerializeable>;

}  // namespace MK
