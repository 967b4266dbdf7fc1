#pragma once

#include <cstdint>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/IAction.h"
#include "mk/IUndoStack.h"
#include "mk/Refs.h"

namespace MK {

// Results of Execute: not negative on success.
inline constexpr std::int32_t kExecute_Done = 0;
inline constexpr std::int32_t kExecute_Refused = -1;    // the host refused the action
inline constexpr std::int32_t kExecute_BadAction = -2;  // no action, or one this executor cannot run
inline constexpr std::int32_t kExecute_NoTarget = -3;   // what the action changes is gone

// Runs actions on what it belongs to: a sequence runs its edits, a title's media the storing of
// titles into it, and the project's executor keeps the undo history. Each answers what it does;
// the rest is the empty answer below.
class IExecutor : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A3F61C27-0E8D-4B95-8C14-7D2B59E0A6C3");

    // The two flags are the host's undo options; this host takes 0 for both.
    virtual std::int32_t Execute(IActionRef const&, std::int32_t /*undoFlags*/, std::int32_t /*notifyFlags*/)
    {
        return kExecute_BadAction;
    }
    virtual IUndoStackRef GetUndoStack() const { return {}; }
    // How many steps of the stack undo can go back over.
    virtual std::uint32_t GetCurrentUndoIndex() const { return 0; }

protected:
    ~IExecutor() override = default;
};

using IExecutorRef = kelcore::classref::InterfaceRef<IExecutor>;

// The executor of the project; empty for an empty reference or a project that is not open.
IExecutorRef ExecutorOf(IProjectRef const& project);

}  // namespace MK
