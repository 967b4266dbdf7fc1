/*
 * Holds messages in arrival order, hands them out by the serial they answer and drops those whose
 * life time is over. The queue owns its messages from a successful append until they are handed
 * out, deleted or dropped. Changes to the list happen under the object lock, while events and
 * drops are collected in a QueueCallOuts and told after the lock is released, because a resulting
 * notice may be appended to this same queue. mNextExpiry is kept no later than the first expiry
 * among the queued messages, so a sweep with nothing due can stop early.
 */
#include "TressilTalkMessageQueue.h"

#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkQueueCallOuts.h"
#include "TressilTalkQueueServices.h"
#include "TressilTalkText.h"

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace TressilTalkData {

using VlObjects::ObjectLock;
using VlObjects::SoString;

namespace {

bool isType(const MessageQueue::Message& message, const char* type)
{
    return sameText(message.mType, type);
}

// Compares the three reply fields, not the message's own serial number.
bool answers(const MessageQueue::Message& message, unsigned long serial)
{
    return message.mReceivedSerial == serial || message.mResultSerial == serial || message.mErrorSerial == serial;
}

// Recognises a message its sender addressed to itself, of the ignore type and asking for nothing
// but a time-out response. All of these must hold, so an ordinary message with the same serial is
// left alone.
bool isTimeoutDetector(const MessageQueue::Message& message, unsigned long serial)
{
    return message.mSerialNumber == serial && message.mTimeout > 0 && isType(message, kTypeIgnore)
        && sameText(message.mResponseRequest, kTypeTimeout) && sameText(message.mTarget, message.mSender);
}

// The first second at which isExpired holds for message: never before it, always from it
// on (LONG_MAX also for a life time that would run past the clock's end).
long expiresAt(const MessageQueue::Message& message)
{
    // Already expired at any time, so the earliest possible value is returned.
    if (message.mTimeout == 0 && isType(message, kTypeIgnore))
        return LONG_MIN;
    if (message.mTimeout <= 0 || message.mTimestamp <= 0)
        return LONG_MAX;
    // A message stamped 1000 with a timeout of 300 gives 1300. The test subtracts from LONG_MAX,
    // since the sum itself could overflow.
    return message.mTimestamp > LONG_MAX - message.mTimeout ? LONG_MAX : message.mTimestamp + message.mTimeout;
}

}  // namespace

MessageQueue::MessageQueue() : mNextExpiry(LONG_MAX) {}

MessageQueue::~MessageQueue()
{
    // One at a time: a notice may be appended while we go, and is taken in turn.
    for (;;) {
        QueueCallOuts callOuts;
        {
            ObjectLock lock(this);
            if (mMessages.empty())
                break;
            callOuts.setDiagnosticsRoot(mDiagnosticsRoot);
            callOuts.drop(mMessages.front());
            mMessages.pop_front();
        }
        callOuts.tell();
    }
}

bool MessageQueue::isExpired(const Message& message, long now)
{
    if (message.mTimeout == 0 && isType(message, kTypeIgnore))
        return true;
    // Compared as a difference, so that no timeout, however large, can overflow.
    return message.mTimeout > 0 && message.mTimestamp > 0 && now >= message.mTimestamp
        && now - message.mTimestamp >= message.mTimeout;
}

// Takes ownership when it returns true; on false the message is unchanged and still the caller's.
bool MessageQueue::append(Message* message)
{
    if (message == nullptr || message->mSender.length() == 0 || message->mTarget.length() == 0)
        return false;
    if (message->mTimestamp == 0)
        message->mTimestamp = TressilTalkUtils::getTimeSeconds();
    // A negative timeout is left as it is, and such a message does not expire.
    if (message->mTimeout == 0)
        message->mTimeout = kDefaultTimeout;
    QueueCallOuts callOuts;
    {
        ObjectLock lock(this);
        mMessages.push_back(message);
        const long expiry = expiresAt(*message);
        // Lowers the bound and never raises it: with 1300 stored, a message due at 1200 makes it
        // 1200 and one due at 1500 changes nothing.
        if (expiry < mNextExpiry)
            mNextExpiry = expiry;
        callOuts.setDiagnosticsRoot(mDiagnosticsRoot);
        // Recorded under the lock, since another thread may take and delete the message once it is
        // released.
        callOuts.forward(*message, "added");
    }
    callOuts.tell();
    return true;
}

bool MessageQueue::adopt(std::unique_ptr<Message> message)
{
    if (!append(message.get()))
        return false;
    message.release();
    return true;
}

bool MessageQueue::isEmpty() const
{
    ObjectLock lock(this);
    return mMessages.empty();
}

long MessageQueue::count() const
{
    ObjectLock lock(this);
    return static_cast<long>(mMessages.size());
}

// Returns a message the caller then owns, or null. A further round is made when nothing was
// selected but something was dropped.
MessageQueue::Message* MessageQueue::getNextMessage(unsigned long serial)
{
    for (;;) {
        QueueCallOuts callOuts;
        // Held by a unique_ptr so that the message is freed if telling the call-outs throws.
        std::unique_ptr<Message> selected(takeNextMessage(serial, callOuts));
        const bool announced = callOuts.hasDrops();
        callOuts.tell();
        // A notice may have come back into this queue: it is handed out by this call.
        if (selected || !announced)
            return selected.release();
    }
}

// Searches from the front and moves the messages it passes over to the back, in their order.
// Asking for C in A, B, C, D leaves D, A, B. When nothing matches, the whole queue is put back in
// its old order, less what expired.
MessageQueue::Message* MessageQueue::takeNextMessage(unsigned long serial, QueueCallOuts& callOuts)
{
    ObjectLock lock(this);
    callOuts.setDiagnosticsRoot(mDiagnosticsRoot);
    const long now = TressilTalkUtils::getTimeSeconds();
    std::vector<Message*> passedOver;
    Message* selected = nullptr;
    while (!mMessages.empty()) {
        Message* message = mMessages.front();
        mMessages.pop_front();
        if (mayHoldExpired(now) && isExpired(*message, now)) {
            callOuts.drop(message);
            continue;
        }
        // Messages of the ignore type are not handed out, even to a caller that accepts any
        // serial; they stay until they expire or are removed.
        if ((serial == TR_INVALID_MESSAGE_NUMBER || answers(*message, serial)) && !isType(*message, kTypeIgnore)) {
            selected = message;
            break;
        }
        passedOver.push_back(message);
    }
    for (Message* message : passedOver) {
        mMessages.push_back(message);
        if (!isType(*message, kTypeIgnore))
            callOuts.forward(*message, "requeued");
    }
    if (selected != nullptr)
        callOuts.forward(*selected, "picked");
    return selected;
}

// The serial is the one a message answers. One match at most is deleted, and as the search goes
// through getNextMessage, it also drops expired messages on its way and may change the order.
bool MessageQueue::removeMessage(unsigned long serial)
{
    if (serial == TR_INVALID_MESSAGE_NUMBER)
        return false;
    Message* message = getNextMessage(serial);
    if (message == nullptr)
        return false;
    delete message;
    return true;
}

// Deletes each matching detector without a notice and keeps the others in order. mNextExpiry may
// then be earlier than needed, which the next sweep that gets past its early return corrects.
void MessageQueue::removeTimeoutMessage(unsigned long serial)
{
    if (serial == TR_INVALID_MESSAGE_NUMBER)
        return;
    ObjectLock lock(this);
    std::deque<Message*> kept;
    for (Message* message : mMessages) {
        if (isTimeoutDetector(*message, serial))
            delete message;
        else
            kept.push_back(message);
    }
    mMessages.swap(kept);
}

void MessageQueue::removeExpiredMessages()
{
    QueueCallOuts callOuts;
    {
        ObjectLock lock(this);
        const long now = TressilTalkUtils::getTimeSeconds();
        if (!mayHoldExpired(now))
            return;
        std::deque<Message*> kept;
        std::vector<Message*> expired;
        long nextExpiry = LONG_MAX;
        for (Message* message : mMessages) {
            if (isExpired(*message, now)) {
                expired.push_back(message);
                continue;
            }
            kept.push_back(message);
            const long expiry = expiresAt(*message);
            if (expiry < nextExpiry)
                nextExpiry = expiry;
        }
        mMessages.swap(kept);
        // Recomputed from the messages kept, the one place where the bound can move later. With
        // messages due at 1300 and 1500 left, it becomes 1300.
        mNextExpiry = nextExpiry;
        // The last expired is announced first.
        callOuts.setDiagnosticsRoot(mDiagnosticsRoot);
        for (auto message = expired.rbegin(); message != expired.rend(); ++message)
            callOuts.drop(*message);
    }
    callOuts.tell();
}

// The message still belongs to the queue and the lock ends on return, so the pointer is valid just
// until someone takes, drops or deletes that message. The first match in queue order wins,
// compared byte by byte.
MessageQueue::Message* MessageQueue::findMessageForTarget(const SoString& target) const
{
    ObjectLock lock(this);
    for (Message* message : mMessages) {
        if (message->mTarget.length() == target.length()
            && std::memcmp(message->mTarget.text(), target.text(), static_cast<std::size_t>(target.length())) == 0)
            return message;
    }
    return nullptr;
}

void MessageQueue::setDiagnosticsRoot(const SoString& root)
{
    ObjectLock lock(this);
    mDiagnosticsRoot = root;
}

// Sends a notice of the given kind back to the sender, if the message asked for that kind and its
// sender does not detect the time-out itself.
void MessageQueue::notifySender(const Message& message, const SoString& kind, const SoString& diagnosticsRoot)
{
    if (!containsText(message.mResponseRequest, kind.text()))
        return;
    if (sameText(message.getUserHeaderValue(kTimeoutDetectorHeader), kDetectorIsSender))
        return;
    Message notice;
    notice.mTarget = message.mSender;
    notice.mSender = message.mTarget;
    QueueServices* services = QueueServices::get();
    if (message.mVersion.length() != 0 && message.mVersion.compare(kOldestVersion) != 0) {
        // Keeping the serial lets the sender match the notice to a handler bound to type and
        // serial, as the launch handlers are.
        notice.mSerialNumber = message.mSerialNumber;
        notice.mType = kind;
        if (Message::isUserType(kind))
            notice.mType << message.mType;
    } else {
        // A message without a version, or with the oldest one, gets its own type back under a
        // fresh serial instead.
        notice.mType = message.mType;
        notice.mSerialNumber = services != nullptr ? services->nextSerialNumber() : 0;
    }
    if (services == nullptr)
        return;
    // Debug messages raise no event, though their notice is still sent.
    if (diagnosticsRoot.length() != 0 && !isType(message, kTypeDebug))
        services->forwardEvent(message, diagnosticsRoot, SoString("timed out"));
    services->sendNotice(notice);
}

}  // namespace TressilTalkData
