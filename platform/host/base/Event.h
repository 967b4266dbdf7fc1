#pragma once

#include <functional>

namespace host {

// One event of the host's main-thread queue: the handler work it carries.
struct Event {
    std::function<void()> action;
};

}  // namespace host
