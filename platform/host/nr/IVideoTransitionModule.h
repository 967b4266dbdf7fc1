/*
 * Declares what a video transition module offers, its display name, and the reference type that
 * holds one.
 */
#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace NR {

// A video transition module of the media layer.
class IVideoTransitionModule : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("4A59E873-5D8F-4C10-B20A-AFF7D3D2D87C");

    // ModuleView implements this with one override shared by its interfaces that have a display
    // name.
    virtual kelcore::UTF16String GetDisplayName() const = 0;

protected:
    ~IVideoTransitionModule() override = default;
};

using IVideoTransitionModuleRef = kelcore::classref::InterfaceRef<IVideoTransitionModule>;

}  // namespace NR
