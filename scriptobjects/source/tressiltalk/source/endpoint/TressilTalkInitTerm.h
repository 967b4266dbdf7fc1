#pragma once
#include "SoString.h"
#include "TressilTalk.h"

namespace VlObjects {

// Set-up and shut-down of the messaging system.
class TressilTalk::InitTerm {
public:
    // Sets the process's services up and creates the context (synchronously or on the
    // set-up thread); false when a context is current already or the name is no specifier.
    static bool init(const SoString& name, bool synchronous);
    // Drops the current context with its endpoints and shuts the services down.
    static bool exit();
};

}  // namespace VlObjects
