#pragma once

#include <cstdint>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/IUndoStack.h"
#include "mk/Refs.h"

namespace MK {

// Runs a project's actions and keeps its undo history.
class IExecutor : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A71C3E58-0B9F-4D26-8E43-F52D6B1A07C9");

    virtual IUndoStackRef GetUndoStack() const = 0;
    // How many steps of the stack undo can go back over.
    virtual std::uint32_t GetCurrentUndoIndex() const = 0;

protected:
    ~IExecutor() override = default;
};

using IExecutorRef = kelcore::classref::InterfaceRef<IExecutor>;

// The executor of the project; empty for an empty reference or a project that is not open.
IExecutorRef ExecutorOf(IProjectRef const& project);

}  // namespace MK
