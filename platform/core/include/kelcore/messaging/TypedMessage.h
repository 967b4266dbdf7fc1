#pragma once

#include "kelcore/messaging/Message.h"
#include "kelcore/messaging/MessageID.h"

namespace kelcore::messaging {

// Base of a concrete message type:
//   struct MyMessage : TypedMessage<MyMessage> { static constexpr char const* kTypeName = "my.Message"; int mValue = 0;
//   };
// The id is the hash of kTypeName, computed once per type.
template <class Derived>
class TypedMessage : public Message {
public:
    static MessageID ID()
    {
        static MessageID const id = HashMessageTypeNameToMessageID(Derived::kTypeName);
        return id;
    }

    TypedMessage() : Message(ID()) {}

    Message* Clone() const override { return new Derived(static_cast<Derived const&>(*this)); }
};

// The message as M when its id is M's, otherwise null.
template <class M>
M const* MessageCast(Message const& message)
{
    return message.GetID() == M::ID() ? static_cast<M const*>(&message) : nullptr;
}

}  // namespace kelcore::messaging
