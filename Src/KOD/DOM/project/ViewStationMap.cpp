/*
 * Makes the map of panel stations and master clips a counted repository record: counting and
 * interface lookup go to the shared record protocol, and the type key comes from its data ID. The
 * last Release deletes the object, so it must live on the heap.
 */
#include "lt/ScriptActions/ViewStationMap.h"

#include "DOM/project/AutomationRecordProtocol.h"

namespace LT::ScriptActions {

namespace protocol = KVR::DOM::AutomationRecordProtocol;

ViewStationMap::ViewStationMap() = default;

// Destroying the maps releases the master clips they hold.
ViewStationMap::~ViewStationMap() = default;

void ViewStationMap::AddRef() const
{
    protocol::AddReference(mRefCount);
}

void ViewStationMap::Release() const
{
    if (protocol::ReleaseReference(mRefCount))
        delete this;
}

kelcore::Result ViewStationMap::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    return protocol::Query(this, interfaceID, out);
}

kelcore::classref::Unknown* ViewStationMap::GetUnknown()
{
    return this;
}

ViewStationMap::operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>()
{
    return protocol::AsUnknownRef(this);
}

kelcore::UTF16String ViewStationMap::GetType() const
{
    return GetKey(kAutomationDataID_ViewStationMap);
}

}  // namespace LT::ScriptActions
