/*
 * Implements the counted lifetime, interface lookup and type key of the record that carries the
 * archiver's settings in and the archived size out. CallProjectArchiver sets the path and the
 * option, keeps the record registered while the host runs, and then reads the size from it.
 */
#include "lt/ScriptActions/ProjectManagerDialogParams.h"

#include "DOM/project/AutomationRecordProtocol.h"

namespace LT::ScriptActions {

namespace protocol = KVR::DOM::AutomationRecordProtocol;

// The same default as the flag of callProjectArchiver, whose value then replaces it.
ProjectManagerDialogParams::ProjectManagerDialogParams() : mArchiveOption(true) {}

ProjectManagerDialogParams::~ProjectManagerDialogParams() = default;

void ProjectManagerDialogParams::AddRef() const
{
    protocol::AddReference(mRefCount);
}

void ProjectManagerDialogParams::Release() const
{
    // The record deletes itself here, so it has to come from new.
    if (protocol::ReleaseReference(mRefCount))
        delete this;
}

kelcore::Result ProjectManagerDialogParams::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    return protocol::Query(this, interfaceID, out);
}

kelcore::classref::Unknown* ProjectManagerDialogParams::GetUnknown()
{
    return this;
}

ProjectManagerDialogParams::operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>()
{
    return protocol::AsUnknownRef(this);
}

kelcore::UTF16String ProjectManagerDialogParams::GetType() const
{
    return GetKey(kAutomationDataID_ProjectManagerDialogParams);
}

}  // namespace LT::ScriptActions
