#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// Track items that an edit acts on: made empty by TrackItemSelectionFactory, or the selection of
// the timeline that a sequence holds. It also answers as ITrackItemGroup, its list of items. A
// selection made for adding a clip holds that clip's master clip instead of items.
class ITrackItemSelection : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("0D4E4C86-5F8B-4C57-9E0B-3B6E1A7F2C11");

    // Adds the item once; the flag tells the timeline to show the change (ignored here).
    virtual void AddItem(ITrackItemRef const& item, bool notify) = 0;
    // The item as the selection holds it; empty when it is not in it. The flag asks for linked
    // items too, which this host does not have.
    virtual ITrackItemRef FindItem(ITrackItemRef const& item, bool withLinked) const = 0;
    virtual IMasterClipRef GetMasterClip() const = 0;

protected:
    ~ITrackItemSelection() override = default;
};

using ITrackItemSelectionRef = kelcore::classref::InterfaceRef<ITrackItemSelection>;

}  // namespace MK
