#pragma once
#include "SoString.h"
#include "TressilTalk.h"

namespace TressilTalkData {

// What the message queues need of the rest of the messaging layer: serial numbers of
// the shared context, the main endpoint's send for "Timeout" notices, and the observer
// of queue events. One instance per process, installed by whoever owns the endpoints;
// without one, notices go nowhere (as without a main endpoint) and events are not
// forwarded.
class QueueServices : public VlObjects::SoHeap {
public:
    ~QueueServices() override;

    // The next serial number of the shared context.
    virtual unsigned long nextSerialNumber() = 0;
    // Sends a notice through the main endpoint: no launch, no wait, no launch parameters.
    virtual void sendNotice(VlObjects::TressilTalk::Message& notice) = 0;
    // Hands a queue event ("added", "picked", "requeued", "timed out") to the observer
    // of queue events, under the queue's diagnostics root.
    virtual void forwardEvent(const VlObjects::TressilTalk::Message& message, const VlObjects::SoString& root,
        const VlObjects::SoString& note)
        = 0;

    // The installed instance or null; not owned.
    static QueueServices* get();
    static void set(QueueServices* services);
};

}  // namespace TressilTalkData
