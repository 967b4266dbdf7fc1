#pragma once

#include <atomic>
#include <cstdint>

#include "kelcore/Result.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "lt/ScriptActions/AutomationData.h"

// The component protocol shared by the automation records this library builds.
namespace KVR::DOM::AutomationRecordProtocol {

inline void AddReference(std::atomic<std::uint32_t>& count)
{
    count.fetch_add(1, std::memory_order_seq_cst);
}

// True when the reference dropped was the last one.
inline bool ReleaseReference(std::atomic<std::uint32_t>& count)
{
    return count.fetch_sub(1, std::memory_order_seq_cst) == 1;
}

// The record answers the identifier of every automation record and its own; no reference is added.
template <class Record>
kelcore::Result Query(Record* record, kelcore::classref::InterfaceID const& wanted, void** out)
{
    if (wanted == LT::ScriptActions::AutomationData::kInterfaceID) {
        *out = static_cast<LT::ScriptActions::AutomationData*>(record);
        return 0;
    }
    if (wanted == Record::kInterfaceID) {
        *out = record;
        return 0;
    }
    *out = nullptr;
    return kelcore::classref::kResult_NoSuchInterface;
}

// Through the virtual GetUnknown, with one reference for the result.
inline kelcore::classref::InterfaceRef<kelcore::classref::Unknown> AsUnknownRef(
    LT::ScriptActions::AutomationData* record)
{
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(record->GetUnknown());
}

}  // namespace KVR::DOM::AutomationRecordProtocol
