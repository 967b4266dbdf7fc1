#pragma once
#include "SoLockable.h"
#include "SoString.h"
#include "TressilTalkMessage.h"

#include <deque>
#include <memory>

namespace TressilTalkData {

class QueueCallOuts;

// Locked first-in, first-out store of owned messages. A message expires when its
// timeout is above 0, its timestamp above 0 and timestamp + timeout has come; a
// time-out detector ("Ignore") without timeout is expired at once, and a negative
// timeout never expires. Expired and destroyed messages are announced to their senders
// with a "Timeout" notice when they asked for one. A queue calls out (notices, events)
// only once its lock is released: whoever receives them takes the context's lock, which
// comes before a queue's. A notice may come back into this very queue.
class MessageQueue : public VlObjects::SoLockable {
public:
    typedef VlObjects::TressilTalk::Message Message;

    static const long kDefaultTimeout = 600;

    MessageQueue();
    ~MessageQueue() override;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Takes the message unless it is null or has no sender or target. A timestamp of 0
    // becomes now and a timeout of 0 the default life time.
    bool append(Message* message);
    // The same for a message the caller owns: the queue takes it, or it is deleted here when
    // refused, so that a message without sender or target is not lost to both.
    bool adopt(std::unique_ptr<Message> message);
    bool isEmpty() const;
    long count() const;
    // The next message to dispatch, handed to the caller: the first that is no
    // time-out detector and, unless serial is none, answers serial (received, result or
    // error serial). Expired messages met on the way are announced and deleted; the
    // messages passed over move behind the rest of the queue.
    Message* getNextMessage(unsigned long serial);
    bool removeMessage(unsigned long serial);
    // Deletes the self-addressed time-out detectors of serial.
    void removeTimeoutMessage(unsigned long serial);
    void removeExpiredMessages();
    // The first message for exactly that target, left in the queue; null when none.
    Message* findMessageForTarget(const VlObjects::SoString& target) const;
    // Where queue events are forwarded; empty: they are not.
    void setDiagnosticsRoot(const VlObjects::SoString& root);

    static bool isExpired(const Message& message, long now);
    // Tells the sender of a dropped message, when it asked for kind and does not watch
    // its own time-outs.
    static void notifySender(
        const Message& message, const VlObjects::SoString& kind, const VlObjects::SoString& diagnosticsRoot);

private:
    // getNextMessage's walk under the lock; what it has to tell goes into callOuts.
    Message* takeNextMessage(unsigned long serial, QueueCallOuts& callOuts);
    bool mayHoldExpired(long now) const { return now >= mNextExpiry; }

    std::deque<Message*> mMessages;
    // No queued message expires before this second: scans before it find nothing.
    long mNextExpiry;
    VlObjects::SoString mDiagnosticsRoot;
};

}  // namespace TressilTalkData
