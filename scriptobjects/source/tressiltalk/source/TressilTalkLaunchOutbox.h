#pragma once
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

    LaunchOutbox(VlObjects::TressilTalk* endpoint, VlObjects::TressilTalkContext* context, Queue queue,
                 Withdraw withdraw);
    ~LaunchOutbox();
    LaunchOutbox(const LaunchOutbox&) = delete;
    LaunchOutbox& operator=(const LaunchOutbox&) = delete;

    VlObjects::TressilTalk* endpoint() const { return mEndpoint; }
    VlObjects::TressilTalkContext* context() const { return mContext; }
    // Queues message, which is deleted when the queue refuses it.
    bool queue(VlObjects::TressilTalk::Message* message) const;
    const Withdraw& withdraw() const { return mWithdraw; }

    // The outbox lent on this thread, or null outside a launch through the facade.
    static const LaunchOutbox* current();

private:
    VlObjects::TressilTalk* mEndpoint;
    VlObjects::TressilTalkContext* mContext;
    Queue mQueue;
    Withdraw mWithdraw;
    const LaunchOutbox* mPrevious;
};

}  // namespace TressilTalkData
