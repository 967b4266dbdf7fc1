#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

// The DVD layout panel and its preview listen here.
inline char const* const kDVDLayoutStation = "MK.DVDLayout";

// The menu structure the host built for a sequence's DVD.
class IDVDLayoutTree : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("5B0E2C71-8D4A-4F36-A1E9-3C7D92B04F18");

    // The name of the menu template applied to the layout; empty when none is.
    virtual kelcore::UTF16String GetTemplateName() const = 0;

protected:
    ~IDVDLayoutTree() override = default;
};

using IDVDLayoutTreeRef = kelcore::classref::InterfaceRef<IDVDLayoutTree, kelcore::classref::Unknown>;

}  // namespace MK
