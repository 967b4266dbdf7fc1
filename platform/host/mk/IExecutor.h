#pragma once

#include <cstdint>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace MK {

// A change of the project model that an executor carries out as one undoable step.
class IAction : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("3C5E2F7A-91D4-4B06-8E1F-6A2D9C47B013");

protected:
    ~IAction() override = default;
};

using IActionRef = kelcore::classref::InterfaceRef<IAction>;

// Results of Execute: not negative on success.
inline constexpr std::int32_t kExecute_Done = 0;
inline constexpr std::int32_t kExecute_Refused = -1;    // the host refused the action
inline constexpr std::int32_t kExecute_BadAction = -2;  // no action, or one this executor cannot run
inline constexpr std::int32_t kExecute_NoTarget = -3;   // what the action changes is gone

// Runs actions on what it belongs to (a media, say).
class IExecutor : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("B8A41D65-27C3-4F9E-A05B-D17E3C6F2894");

    // The two flags are the host's undo options; this host takes 0 for both.
    virtual std::int32_t Execute(IActionRef const& action, std::int32_t undoFlags, std::int32_t notifyFlags) = 0;

protected:
    ~IExecutor() override = default;
};

using IExecutorRef = kelcore::classref::InterfaceRef<IExecutor>;

}  // namespace MK
