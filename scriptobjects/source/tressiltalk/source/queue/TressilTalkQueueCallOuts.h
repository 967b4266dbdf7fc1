#pragma once
#include "SoString.h"
#include "TressilTalkMessage.h"

#include <memory>
#include <vector>

namespace TressilTalkData {

// What one queue operation has to tell the rest of the messaging layer, gathered under
// the queue's lock and told once it is released: the receivers take the context's lock,
// which is always taken before a queue's. Told in the order gathered.
class QueueCallOuts {
public:
    typedef VlObjects::TressilTalk::Message Message;

    QueueCallOuts() = default;
    QueueCallOuts(const QueueCallOuts&) = delete;
    QueueCallOuts& operator=(const QueueCallOuts&) = delete;

    // The queue's diagnostics root, read under its lock.
    void setDiagnosticsRoot(const VlObjects::SoString& root) { mRoot = root; }
    // A queue event for the observer: a copy is kept, since the message may be gone from
    // the queue, and deleted, before the event is told.
    void forward(const Message& message, const char* note);
    // A message out of the queue, to be announced to its sender and deleted.
    void drop(Message* message);
    bool hasDrops() const { return mDrops > 0; }

    // Tells everything gathered, and forgets it.
    void tell();

private:
    struct CallOut {
        std::unique_ptr<Message> message;
        // Null for a dropped message.
        const char* note;
    };

    VlObjects::SoString mRoot;
    std::vector<CallOut> mCallOuts;
    long mDrops = 0;
};

}  // namespace TressilTalkData
