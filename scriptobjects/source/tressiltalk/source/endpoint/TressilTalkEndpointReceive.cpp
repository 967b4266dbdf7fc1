#include "TressilTalk.h"

#include "BaseInterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkContext.h"
#include "TressilTalkMessage.h"
#include "TressilTalkPrivateData.h"
#include "TressilTalkUtils.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace VlObjects {

namespace {

const unsigned long kNoSerial = ~0UL;
const char* const kQueueStamp = "QUEUESTAMP";
// How long a message may wait in the outgoing queue from its first queueing.
const long kQueueLifeSeconds = 600;

bool same(const SoString& a, const char* b)
{
    return a.compare(b) == 0;
}

bool contains(const SoString& text, const char* word)
{
    return std::strstr(text.text(), word) != nullptr;
}

int kindOf(const TressilTalk::Message& message)
{
    const SoString& type = message.mType;
    if (same(type, "Vorlang") || same(type, "Debug")) {
        if (message.mReceivedSerial == kNoSerial && message.mResultSerial == kNoSerial &&
            message.mErrorSerial == kNoSerial)
            return TressilTalk::MsgHandler::kRequest;
        if (message.mReceivedSerial != kNoSerial)
            return TressilTalk::MsgHandler::kReceived;
        if (message.mResultSerial != kNoSerial)
            return TressilTalk::MsgHandler::kResult;
        return TressilTalk::MsgHandler::kError;
    }
    const struct {
        const char* type;
        int kind;
    } kinds[] = {{"Received", TressilTalk::MsgHandler::kReceived}, {"Result", TressilTalk::MsgHandler::kResult},
                 {"Error", TressilTalk::MsgHandler::kError},       {"Timeout", TressilTalk::MsgHandler::kTimeout},
                 {"Log", TressilTalk::MsgHandler::kLog},           {"Idle", TressilTalk::MsgHandler::kIdle}};
    for (const auto& entry : kinds)
        if (same(type, entry.type))
            return entry.kind;
    return TressilTalk::MsgHandler::kOther;
}

bool isEmptyRequest(const TressilTalk::Message& message)
{
    return same(message.mType, "Vorlang") && message.mBody.length() == 0 && message.mReceivedSerial == kNoSerial &&
           message.mResultSerial == kNoSerial && message.mErrorSerial == kNoSerial;
}

bool isRejected(const TressilTalk::Message& message)
{
    return TressilTalk::Message::getAuthentication() && message.isRejected();
}

}  // namespace

bool TressilTalk::readIncoming()
{
    // Context first, then this endpoint: the order the background cycle takes them in.
    TressilTalkContext* context = getContext();
    ObjectLock contextLock(context);
    std::lock_guard<std::recursive_mutex> reading(mData->mReadMutex);
    BaseInterAppStream* stream = nullptr;
    {
        ObjectLock lock(mData);
        stream = mData->mStream;
    }
    if (stream == nullptr)
        return false;
    stream->receive();
    bool any = false;
    while (!stream->isEmpty()) {
        const SoString texts = stream->getMessages();
        const char* next = texts.text();
        const char* const end = next + texts.length();
        while (next < end && *next != '\0') {
            std::unique_ptr<Message> message(new Message());
            const char* after = message->readFromString(next);
            if (after == nullptr || after <= next)
                break;
            next = after;
            if (same(message->mType, "Ignore"))
                continue;
            // A message that failed its digest gets no acknowledgement; dispatch answers it.
            if (!isRejected(*message)) {
                Message* ack = new Message();
                ack->mReceivedSerial = message->mSerialNumber;
                sendResponse(*message, "Received", ack);
            }
            mData->mIncoming.append(message.release());
            any = true;
        }
    }
    return any;
}

bool TressilTalk::processIncomingMessage(unsigned long serial, bool dispatch)
{
    std::unique_ptr<Message> message;
    {
        // Queue operations announce expired messages through the main endpoint, which takes
        // the context's lock: take it first, as the background cycle does.
        TressilTalkContext* context = getContext();
        ObjectLock contextLock(context);
        message.reset(takeIncoming(serial, dispatch));
    }
    if (!message)
        return false;
    return dispatchIncoming(std::move(message));
}

TressilTalk::Message* TressilTalk::takeIncoming(unsigned long serial, bool dispatch)
{
    mData->mIncoming.removeExpiredMessages();
    bool streamHasData = false;
    {
        ObjectLock lock(mData);
        streamHasData = mData->mStream != nullptr && (!mData->mStream->isEmpty() || mData->mStream->messagePending());
    }
    if (mData->mIncoming.isEmpty() && !streamHasData)
        return nullptr;
    if (streamHasData)
        readIncoming();
    if (!dispatch || mData->mIncoming.isEmpty())
        return nullptr;
    std::unique_ptr<Message> message(mData->mIncoming.getNextMessage(serial));
    if (!message || message->mTarget.length() == 0)
        return nullptr;
    return message.release();
}

bool TressilTalk::dispatchIncoming(std::unique_ptr<Message> message)
{

    Message copy(*message);
    const bool rejected = isRejected(copy);
    if (rejected) {
        // A refused message is answered with the refusal only; it changes no handlers.
        sendError(copy, "ERROR: MESSAGE REJECTED", 53, 0);
        return true;
    }
    MsgHandler* handler = nullptr;
    if (!isEmptyRequest(copy)) {
        handler = findHandler(copy.mType, copy.mSerialNumber);
        if (handler == nullptr)
            handler = findHandler(SoString("Vorlang"), kNoSerial);
    }
    if (handler != nullptr) {
        const int kind = kindOf(*message);
        if (same(copy.mType, "Received"))
            copy.mReceivedSerial = MsgHandler::kReceived;
        else if (same(copy.mType, "Result"))
            copy.mResultSerial = MsgHandler::kResult;
        else if (same(copy.mType, "Error"))
            copy.mErrorSerial = MsgHandler::kError;
        if (same(message->mType, "Received") || same(message->mType, "Result") || same(message->mType, "Error"))
            copy.mType.assign("Vorlang");
        const unsigned long handlerSerial = handler->getSerialNumber();
        SoString result;
        try {
            const long code = handler->handleMessage(kind, copy, &result);
            if (message->mSerialNumber != kNoSerial && message->mSerialNumber == handlerSerial)
                delete removeHandler(message->mType, message->mSerialNumber);
            if (code != 0) {
                if (contains(copy.mResponseRequest, "Error"))
                    sendError(copy, result.text(), code, 0);
            } else if (contains(copy.mResponseRequest, "Result")) {
                sendResult(copy, result);
            }
        } catch (...) {
            if (contains(copy.mResponseRequest, "Error"))
                sendError(copy, "Exception", -29, 0);
        }
    }
    const SoString root = getInfoRoot("in");
    const struct {
        const char* type;
        const char* note;
    } closing[] = {{"Processed", "handled: Processed"}, {"Error", "handled: error"}, {"Timeout", "handled: time out"}};
    for (const auto& entry : closing) {
        if (!same(message->mType, entry.type))
            continue;
        deleteHandlers(message->mSerialNumber);
        TressilTalkUtils::forwardMessage(*message, SoString("FWDMESSAGES"), root, SoString(entry.note));
        return true;
    }
    if (same(message->mType, "Ignore"))
        return true;
    sendResponse(*message, "Processed", nullptr);
    TressilTalkUtils::forwardMessage(*message, SoString("FWDMESSAGES"), root, SoString("processed"));
    return true;
}

bool TressilTalk::processOutgoingMessage()
{
    if (mData->mOutgoing.isEmpty())
        return false;
    TressilTalkContext* context = getContext();
    ObjectLock contextLock(context);
    std::lock_guard<std::recursive_mutex> retrying(mData->mRetryMutex);
    mData->mOutgoing.removeExpiredMessages();
    std::vector<Message*> requeue;
    std::vector<SoString> failed;
    const long now = TressilTalkUtils::getTimeSeconds();
    while (Message* message = mData->mOutgoing.getNextMessage(kNoSerial)) {
        SoString text;
        bool hasStream = false;
        {
            ObjectLock lock(mData);
            hasStream = mData->mStream != nullptr;
        }
        if (!hasStream || !message->writeToString(text)) {
            delete message;
            continue;
        }
        bool failedBefore = false;
        for (const SoString& target : failed)
            failedBefore = failedBefore || target.compare(message->mTarget.text()) == 0;
        bool posted = false;
        if (!failedBefore) {
            ObjectLock lock(mData);
            posted = mData->mStream != nullptr && mData->mStream->send(message->mTarget, text);
        }
        if (posted) {
            delete message;
            continue;
        }
        if (!failedBefore)
            failed.push_back(message->mTarget);
        requeue.push_back(message);
    }
    for (Message* message : requeue) {
        SoString stampText = message->getUserHeaderValue(kQueueStamp);
        long stamp = 0;
        if (stampText.length() == 0) {
            stamp = message->mTimestamp;
            message->setHeader(kQueueStamp, stamp);
        } else {
            stamp = std::strtol(stampText.text(), nullptr, 10);
        }
        if (now < stamp + kQueueLifeSeconds) {
            message->mTimestamp = now;
        } else {
            message->mTimestamp = stamp;
            if (message->mTimeout == 0)
                message->mTimeout = 1;
            else if (message->mTimeout >= kQueueLifeSeconds)
                message->mTimeout = kQueueLifeSeconds - 1;
        }
        mData->mOutgoing.append(message);
    }
    return false;
}

}  // namespace VlObjects
