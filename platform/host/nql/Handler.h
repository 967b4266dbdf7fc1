#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tvn/Command.h"

namespace NQL {

using HandlerID = std::int32_t;

// A panel's command handler. Commands are recorded in the host log and answered as the host's
// reaction table says.
class Handler {
public:
    Handler(HandlerID id, std::string name);
    ~Handler();
    Handler(Handler const&) = delete;
    Handler& operator=(Handler const&) = delete;

    // The handler of an open panel; null when that panel is not open.
    static Handler* FindHandler(HandlerID id);

    bool Command(TVN::Command const& command);

private:
    HandlerID mID;
    std::string mName;
};

}  // namespace NQL
