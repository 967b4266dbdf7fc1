#pragma once

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// A clip item of the project panel: a media item or a sequence item.
class IClipProjectItem : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("D78F398E-E638-422B-AFC0-CD27D3A7259F");

    virtual IMasterClipRef GetMasterClip() const = 0;

protected:
    ~IClipProjectItem() override = default;
};

}  // namespace MK
