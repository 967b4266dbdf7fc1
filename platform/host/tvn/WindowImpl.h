#pragma once

#include "tvn/Commander.h"

namespace TVN {

// A window of the UI; it takes commands like any commander.
class WindowImpl : public Commander {
public:
    using Commander::Commander;
};

}  // namespace TVN
