#pragma once

#include "kelcore/messaging/Message.h"

namespace kelcore::messaging {

// Receives the messages of the stations it is added to. Destroying a listener removes it from
// every station, also in the middle of a broadcast that has still to reach it.
class Listener {
public:
    Listener() = default;
    Listener(Listener const&) = delete;
    Listener& operator=(Listener const&) = delete;
    virtual ~Listener();

    virtual void ListenToMessage(Message const& message) = 0;
};

}  // namespace kelcore::messaging
