#pragma once

#include "kelcore/UTF16String.h"
#include "tvn/IPodContextMessages.h"

namespace KVR::DOM {

// The workspace and the panel the user is looking at.
struct AppContext {
    kelcore::UTF16String workspace;
    kelcore::UTF16String panel;
};

// The context after the UI reports the identifier, from the one before.
AppContext NextContext(TVN::IPodContextID context, AppContext const& before);

}  // namespace KVR::DOM
