#include "TressilTalkMessageQueue.h"

#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkQueueServices.h"
#include "TressilTalkText.h"

#include <cstring>

namespace TressilTalkData {

using VlObjects::ObjectLock;
using VlObjects::SoString;

namespace {

bool isType(const MessageQueue::Message& message, const char* type)
{
    return sameText(message.mType, type);
}

bool answers(const MessageQueue::Message& message, unsigned long serial)
{
    return message.mReceivedSerial == serial || message.mResultSerial == serial || message.mErrorSerial == serial;
}

bool isTimeoutDetector(const MessageQueue::Message& message, unsigned long serial)
{
    return message.mSerialNumber == serial && message.mTimeout > 0 && isType(message, kTypeIgnore) &&
           sameText(message.mResponseRequest, kTypeTimeout) && sameText(message.mTarget, message.mSender);
}

}  // namespace

MessageQueue::MessageQueue()
{
}

MessageQueue::~MessageQueue()
{
    ObjectLock lock(this);
    const SoString timeout(kTypeTimeout);
    // A notice may be appended while we go; it is taken in turn.
    while (mMessages.count() > 0) {
        Message* message = mMessages.removeAt(0);
        notifySender(*message, timeout, mDiagnosticsRoot);
        delete message;
    }
}

bool MessageQueue::isExpired(const Message& message, long now)
{
    if (message.mTimeout == 0 && isType(message, kTypeIgnore))
        return true;
    // Compared as a difference, so that no timeout, however large, can overflow.
    return message.mTimeout > 0 && message.mTimestamp > 0 && now >= message.mTimestamp &&
           now - message.mTimestamp >= message.mTimeout;
}

void MessageQueue::forward(const Message& message, const char* note) const
{
    if (mDiagnosticsRoot.length() == 0 || isType(message, kTypeDebug))
        return;
    if (QueueServices* services = QueueServices::get())
        services->forwardEvent(message, mDiagnosticsRoot, SoString(note));
}

bool MessageQueue::append(Message* message)
{
    if (message == nullptr || message->mSender.length() == 0 || message->mTarget.length() == 0)
        return false;
    if (message->mTimestamp == 0)
        message->mTimestamp = TressilTalkUtils::getTimeSeconds();
    if (message->mTimeout == 0)
        message->mTimeout = kDefaultTimeout;
    ObjectLock lock(this);
    mMessages.append(message);
    forward(*message, "added");
    return true;
}

bool MessageQueue::isEmpty() const
{
    ObjectLock lock(this);
    return mMessages.count() == 0;
}

long MessageQueue::count() const
{
    ObjectLock lock(this);
    return mMessages.count();
}

MessageQueue::Message* MessageQueue::getNextMessage(unsigned long serial)
{
    ObjectLock lock(this);
    const SoString timeout(kTypeTimeout);
    VlObjects::SoVector<Message> passedOver;
    Message* selected = nullptr;
    while (mMessages.count() > 0) {
        Message* message = mMessages.removeAt(0);
        if (isExpired(*message, TressilTalkUtils::getTimeSeconds())) {
            notifySender(*message, timeout, mDiagnosticsRoot);
            delete message;
            continue;
        }
        if ((serial == TR_INVALID_MESSAGE_NUMBER || answers(*message, serial)) && !isType(*message, kTypeIgnore)) {
            selected = message;
            break;
        }
        passedOver.append(message);
    }
    for (long i = 0; i < passedOver.count(); ++i) {
        Message* message = passedOver.at(i);
        mMessages.append(message);
        if (!isType(*message, kTypeIgnore))
            forward(*message, "requeued");
    }
    if (selected != nullptr)
        forward(*selected, "picked");
    return selected;
}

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

void MessageQueue::removeTimeoutMessage(unsigned long serial)
{
    if (serial == TR_INVALID_MESSAGE_NUMBER)
        return;
    ObjectLock lock(this);
    for (long i = mMessages.count() - 1; i >= 0; --i) {
        if (isTimeoutDetector(*mMessages.at(i), serial))
            delete mMessages.removeAt(i);
    }
}

void MessageQueue::removeExpiredMessages()
{
    ObjectLock lock(this);
    const SoString timeout(kTypeTimeout);
    for (long i = mMessages.count() - 1; i >= 0; --i) {
        if (i >= mMessages.count())
            i = mMessages.count() - 1;
        if (i < 0)
            break;
        if (!isExpired(*mMessages.at(i), TressilTalkUtils::getTimeSeconds()))
            continue;
        // Out of the queue before the notice goes, which may come back into it.
        Message* message = mMessages.removeAt(i);
        notifySender(*message, timeout, mDiagnosticsRoot);
        delete message;
    }
}

MessageQueue::Message* MessageQueue::findMessageForTarget(const SoString& target) const
{
    ObjectLock lock(this);
    for (long i = 0; i < mMessages.count(); ++i) {
        Message* message = mMessages.at(i);
        if (message->mTarget.length() == target.length() &&
            std::memcmp(message->mTarget.text(), target.text(), static_cast<std::size_t>(target.length())) == 0)
            return message;
    }
    return nullptr;
}

void MessageQueue::setDiagnosticsRoot(const SoString& root)
{
    ObjectLock lock(this);
    mDiagnosticsRoot = root;
}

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
        notice.mSerialNumber = message.mSerialNumber;
        notice.mType = kind;
        if (Message::isUserType(kind))
            notice.mType << message.mType;
    } else {
        notice.mType = message.mType;
        notice.mSerialNumber = services != nullptr ? services->nextSerialNumber() : 0;
    }
    if (services == nullptr)
        return;
    if (diagnosticsRoot.length() != 0 && !isType(message, kTypeDebug))
        services->forwardEvent(message, diagnosticsRoot, SoString("timed out"));
    services->sendNotice(notice);
}

}  // namespace TressilTalkData
