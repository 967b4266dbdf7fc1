#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// Project item types.
enum ProjectItemType : std::int32_t { kProjectItemType_Other = 0, kProjectItemType_Clip = 1, kProjectItemType_Bin = 2 };

// An entry of the project panel: a clip item (media or sequence, converting to
// IClipProjectItem), a bin (converting to IProjectItemContainer) or something else.
class IProjectItem : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("F0562C44-CFC0-4797-A937-498904DFAA05");

    virtual kelcore::UTF16String GetName() const = 0;
    virtual std::int32_t GetType() const = 0;
    // The item's identity: two references to one item give the same id, other items another.
    virtual kelcore::utility::Guid GetID() const = 0;

protected:
    ~IProjectItem() override = default;
};

}  // namespace MK
