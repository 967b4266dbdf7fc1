#pragma once
#include "SoString.h"
#include "TressilTalk.h"

#include <functional>

namespace TressilTalkData {

// The outgoing queue of the endpoint a launch starts from. An endpoint's queues are its
// own; while the facade launches a target, it lends its main endpoint's queue to the
// launcher's hand-over through this object, which is the calling thread's outbox for as
// long as it lives.
class LaunchOutbox {
public:
    // queue takes a message (true when queued; a refused one is the caller's to delete);
    // withdraw removes the queued message with a serial.
    using Queue = std::function<bool(VlObjects::TressilTalk::Message*)>;
    using Withdraw = std::function<bool(unsigned long)>;
    // What the hand-over asks of the endpoint and its context, which live in the layer
    // above: the next serial number, the endpoint's name, installing a handler (the one it
    // replaces is deleted) and deleting the handler bound to a type and serial.
    using NextSerial = std::function<unsigned long()>;
    using SenderName = std::function<VlObjects::SoString()>;
    using Install = std::function<void(VlObjects::TressilTalk::MsgHandler*)>;
    using DropBound = std::function<bool(const VlObjects::SoString&, unsigned long)>;
    struct Operations {
        Queue queue;
        Withdraw withdraw;
        NextSerial nextSerial;
        SenderName senderName;
        Install install;
        DropBound dropBound;
    };

    LaunchOutbox(VlObjects::TressilTalk* endpoint, VlObjects::TressilTalkContext* context, Operations operations);
    ~LaunchOutbox();
    LaunchOutbox(const LaunchOutbox&) = delete;
    LaunchOutbox& operator=(const LaunchOutbox&) = delete;

    VlObjects::TressilTalk* endpoint() const { return mEndpoint; }
    VlObjects::TressilTalkContext* context() const { return mContext; }
    // Queues message, which is deleted when the queue refuses it.
    bool queue(VlObjects::TressilTalk::Message* message) const;
    const Withdraw& withdraw() const { return mOperations.withdraw; }
    const DropBound& dropBound() const { return mOperations.dropBound; }
    unsigned long nextSerialNumber() const { return mOperations.nextSerial(); }
    VlObjects::SoString senderName() const { return mOperations.senderName(); }
    void install(VlObjects::TressilTalk::MsgHandler* handler) const { mOperations.install(handler); }

    // The outbox lent on this thread, or null outside a launch through the facade.
    static const LaunchOutbox* current();

private:
    VlObjects::TressilTalk* mEndpoint;
    VlObjects::TressilTalkContext* mContext;
    Operations mOperations;
    const LaunchOutbox* mPrevious;
};

}  // namespace TressilTalkData
