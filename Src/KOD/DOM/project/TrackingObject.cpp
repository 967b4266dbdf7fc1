/*
 * Gives the tracked-rectangle record its reference counting, interface lookup and type key, mostly
 * by passing its own counter or pointer to the shared record protocol. A new record starts as an
 * empty rectangle at the origin, and the last Release deletes it.
 */
#include "lt/ScriptActions/TrackingObject.h"

#include "DOM/project/AutomationRecordProtocol.h"

namespace LT::ScriptActions {

namespace protocol = KVR::DOM::AutomationRecordProtocol;

TrackingObject::TrackingObject() : mX(0), mY(0), mWidth(0), mHeight(0) {}

TrackingObject::~TrackingObject() = default;

void TrackingObject::AddRef() const
{
    protocol::AddReference(mRefCount);
}

void TrackingObject::Release() const
{
    if (protocol::ReleaseReference(mRefCount))
        delete this;
}

kelcore::Result TrackingObject::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    return protocol::Query(this, interfaceID, out);
}

kelcore::classref::Unknown* TrackingObject::GetUnknown()
{
    return this;
}

TrackingObject::operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>()
{
    return protocol::AsUnknownRef(this);
}

kelcore::UTF16String TrackingObject::GetType() const
{
    return GetKey(kAutomationDataID_TrackingObject);
}

}  // namespace LT::ScriptActions
