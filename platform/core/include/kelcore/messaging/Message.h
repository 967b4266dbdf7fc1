#pragma once

#include "kelcore/messaging/MessageID.h"

namespace kelcore::messaging {

// A message sent through a station. Its id names its type; the payload is the derived class's.
class Message {
public:
    explicit Message(MessageID id) noexcept : mID(id) {}
    virtual ~Message() = default;

    MessageID GetID() const noexcept { return mID; }

    // A heap copy of the whole message, owned by the caller; used when a message is queued.
    virtual Message* Clone() const = 0;

protected:
    Message(Message const&) = default;
    Message& operator=(Message const&) = default;

private:
    MessageID mID;
};

}  // namespace kelcore::messaging
