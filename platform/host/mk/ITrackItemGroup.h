#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// A list of track items, such as the items of a selection.
class ITrackItemGroup : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("6A0F2E1B-93C4-4D0B-8C5E-2B7D9F31A4E2");

    // The items still in the project, in the order they were added.
    virtual void GetItems(TrackItemList& items) const = 0;

protected:
    ~ITrackItemGroup() override = default;
};

using ITrackItemGroupRef = kelcore::classref::InterfaceRef<ITrackItemGroup>;

}  // namespace MK
