#pragma once

#include <cstdint>
#include <string>

#include "tvn/Command.h"

namespace TVN {

// Something in the UI that takes commands: the application, a window, the workspace manager.
// Posting records the command in the host log and answers as the host's reaction table says.
class Commander {
public:
    explicit Commander(std::string name);
    virtual ~Commander();
    Commander(Commander const&) = delete;
    Commander& operator=(Commander const&) = delete;

    std::string const& GetName() const { return mName; }

    // Whether the command was accepted.
    bool PostCommand(std::int32_t command);
    bool PostCommand(Command const& command);

    // The current command target; null when nothing in the UI has the focus.
    static Commander* GetTarget();
    // Where the UI puts the focus (host side); a commander that goes away stops being the target.
    static void SetTarget(Commander* target);

private:
    std::string mName;
};

}  // namespace TVN
