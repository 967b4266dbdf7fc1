/*
 * Implements the counted lifetime, interface lookup and type key of an automation data record
 * whose values start as false and zero. Counting and lookup are left to the
 * AutomationRecordProtocol helpers.
 */
#include "lt/ScriptActions/PrimitiveData.h"

#include "DOM/project/AutomationRecordProtocol.h"

namespace LT::ScriptActions {

namespace protocol = KVR::DOM::AutomationRecordProtocol;

PrimitiveData::PrimitiveData() : mBool(false), mInt(0), mReserved(0) {}

PrimitiveData::~PrimitiveData() = default;

void PrimitiveData::AddRef() const
{
    protocol::AddReference(mRefCount);
}

void PrimitiveData::Release() const
{
    // A true answer ends the object: it deletes itself, so it has to come from new, and no member
    // may be touched afterwards.
    if (protocol::ReleaseReference(mRefCount))
        delete this;
}

kelcore::Result PrimitiveData::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    return protocol::Query(this, interfaceID, out);
}

kelcore::classref::Unknown* PrimitiveData::GetUnknown()
{
    return this;
}

PrimitiveData::operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>()
{
    return protocol::AsUnknownRef(this);
}

kelcore::UTF16String PrimitiveData::GetType() const
{
    return GetKey(kAutomationDataID_PrimitiveData);
}

}  // namespace LT::ScriptActions
