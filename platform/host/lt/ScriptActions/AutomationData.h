#pragma once

#include <atomic>
#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace LT::ScriptActions {

// Type identifiers of the records the scripting layer builds.
enum AutomationDataID : std::int32_t {
    kAutomationDataID_PrimitiveData = 6,
    kAutomationDataID_TrackingObject = 7,
    kAutomationDataID_ViewStationMap = 8,
    kAutomationDataID_ProjectManagerDialogParams = 9
};

// The type key of a record type; empty for an identifier the command layer does not know.
kelcore::UTF16String GetKey(AutomationDataID id);

// One record of the automation data repository: a counted component that parameters and answers
// travel in between a script operation and the host's handler.
class AutomationData : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("DA9EBAB6-1A78-4C5E-B7CA-D1C77FAD4941");

    // Takes one reference for the returned interface reference.
    virtual operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() = 0;
    virtual kelcore::UTF16String GetType() const = 0;

    // For diagnostics and tests; racy by nature when other threads hold references.
    std::uint32_t GetRefCount() const { return mRefCount.load(std::memory_order_acquire); }

protected:
    AutomationData() = default;
    ~AutomationData() override = default;
    AutomationData(AutomationData const&) = delete;
    AutomationData& operator=(AutomationData const&) = delete;

    std::uint32_t mBaseValue = 0;  // meaning private to the command layer
    bool mBaseFlag = false;        // meaning private to the command layer
    mutable std::atomic<std::uint32_t> mRefCount {0};
};

}  // namespace LT::ScriptActions
