/*
 * Moves messages between an endpoint's stream, its two queues and its handlers. On the way in,
 * processIncomingMessage holds the context's lock while takeIncoming tops up the incoming queue
 * through readIncoming and picks one message; the lock is gone before dispatchIncoming runs a
 * handler and closeDispatch answers the sender. On the way out, processOutgoingMessage makes one
 * pass over the outgoing queue, posts what the stream takes and queues the rest again. Nested
 * locks follow one order: context, then the read or retry mutex, then mData.
 */
#include "TressilTalk.h"

#include "BaseInterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkErrors.h"
#include "TressilTalkMessage.h"
#include "TressilTalkPrivateData.h"
#include "TressilTalkText.h"
#include "TressilTalkUtils.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace VlObjects {

using namespace TressilTalkData;

namespace {

const unsigned long kNoSerial = TR_INVALID_MESSAGE_NUMBER;
const char* const kQueueStamp = "QUEUESTAMP";
// How long a message may wait in the outgoing queue from its first queueing.
const long kQueueLifeSeconds = 600;

// Vorlang and Debug messages show their kind by which reply serial is set, tested in the order
// Received, Result, Error: with both a Received and a Result serial of 7 the message counts as
// kReceived. Other types are looked up by name, and an unknown one gives kOther.
int kindOf(const TressilTalk::Message& message)
{
    const SoString& type = message.mType;
    if (sameText(type, kTypeVorlang) || sameText(type, kTypeDebug)) {
        if (message.mReceivedSerial == kNoSerial && message.mResultSerial == kNoSerial
            && message.mErrorSerial == kNoSerial)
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
    } kinds[] = {{kTypeReceived, TressilTalk::MsgHandler::kReceived}, {kTypeResult, TressilTalk::MsgHandler::kResult},
        {kTypeError, TressilTalk::MsgHandler::kError}, {kTypeTimeout, TressilTalk::MsgHandler::kTimeout},
        {kTypeLog, TressilTalk::MsgHandler::kLog}, {kTypeIdle, TressilTalk::MsgHandler::kIdle}};
    for (const auto& entry : kinds)
        if (sameText(type, entry.type))
            return entry.kind;
    return TressilTalk::MsgHandler::kOther;
}

// Such a message has nothing to tell a handler. dispatchIncoming skips the handler but still
// closes the message, so a Processed reply goes out if it was asked for. An empty body with a
// Result serial does not count as empty: it is a reply.
bool isEmptyRequest(const TressilTalk::Message& message)
{
    return sameText(message.mType, kTypeVorlang) && message.mBody.length() == 0 && message.mReceivedSerial == kNoSerial
        && message.mResultSerial == kNoSerial && message.mErrorSerial == kNoSerial;
}

// isRefused counts in every case, isRejected just while authentication is switched on.
bool isRejected(const TressilTalk::Message& message)
{
    return message.isRefused() || (TressilTalk::Message::getAuthentication() && message.isRejected());
}

}  // namespace

// Drains the stream into the incoming queue; true means the queue took at least one message.
// takeIncoming calls this with the context's lock already held, so that lock has to allow a second
// taking by the same thread.
bool TressilTalk::readIncoming()
{
    // Context first, then this endpoint: the order the background cycle takes them in.
    TressilTalkContext* context = getContext();
    ObjectLock contextLock(context);
    // Held for the whole read: next and end point into the shared buffer mReceived, which another
    // reader must not refill while its texts are being parsed.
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
        std::string& texts = mData->mReceived;
        stream->takeMessages(texts);
        const char* next = texts.c_str();
        const char* const end = next + texts.size();
        // One buffer can hold several messages back to back, and readFromString returns the place
        // where the next one starts. Without an advance that place is unknown, so the rest of this
        // buffer is given up and the outer loop asks the stream for more.
        while (next < end && *next != '\0') {
            std::unique_ptr<Message> message(new Message());
            const char* after = message->readFromString(next);
            if (after == nullptr || after <= next)
                break;
            next = after;
            // An Ignore message ends here, neither acknowledged nor queued.
            if (sameText(message->mType, kTypeIgnore))
                continue;
            // A message that failed its digest or its size gets no acknowledgement; dispatch answers it.
            if (!isRejected(*message)) {
                std::unique_ptr<Message> ack(new Message());
                ack->mReceivedSerial = message->mSerialNumber;
                // An acknowledgement is a courtesy: a lost one only makes the sender wait.
                (void)sendResponse(*message, kTypeReceived, std::move(ack));
            }
            // One the queue refuses (no sender or target) is dropped here.
            any = mData->mIncoming.adopt(std::move(message)) || any;
        }
    }
    return any;
}

// With dispatch false the stream is still read into the queue, but no message is taken out and the
// result is false.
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
    // The context's lock is released by now, so a handler may run long, send or pump without
    // holding up the other users of the context.
    return dispatchIncoming(std::move(message));
}

// The caller owns the returned message. Null means that there is nothing to dispatch, or that the
// message picked had no target and was dropped.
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
    // Done even when the queue already holds messages, so that new arrivals are in it before one
    // is picked.
    if (streamHasData)
        readIncoming();
    if (!dispatch || mData->mIncoming.isEmpty())
        return nullptr;
    std::unique_ptr<Message> message(mData->mIncoming.getNextMessage(serial));
    if (!message || message->mTarget.length() == 0)
        return nullptr;
    return message.release();
}

// True means that the message was consumed, whether handled, refused or without a handler, so the
// loop in pump goes on to the next one.
bool TressilTalk::dispatchIncoming(std::unique_ptr<Message> message)
{
    if (isRejected(*message)) {
        // A refused message is answered with the refusal only; it changes no handlers.
        const char* const reason = message->isRefused() ? "ERROR: TOO MANY HEADERS" : "ERROR: MESSAGE REJECTED";
        (void)sendError(*message, reason, kErrMessageRejected, 0);
        return true;
    }
    MsgHandler* handler = isEmptyRequest(*message) ? nullptr : handlerFor(*message);
    if (handler != nullptr)
        runHandler(*handler, *message);
    closeDispatch(*message);
    return true;
}

// A handler for this type and serial comes first, then the general Vorlang handler. A Result with
// serial 42 that has no handler of its own thus goes to the one registered under kNoSerial; null
// if that is missing too.
TressilTalk::MsgHandler* TressilTalk::handlerFor(const Message& message) const
{
    MsgHandler* handler = findHandler(message.mType, message.mSerialNumber);
    return handler != nullptr ? handler : findHandler(SoString(kTypeVorlang), kNoSerial);
}

// The handler works on a copy, which may be recast. The original keeps its type and serial, which
// the removal below and closeDispatch rely on.
void TressilTalk::runHandler(MsgHandler& handler, Message& message)
{
    const int kind = kindOf(message);
    // The handler sees a reply type as a request with its reply serial set to the kind.
    // Its body is lent, not copied, unless the record of this dispatch will show it; it is
    // given back when the handler is done.
    const bool bodyLent = !TressilTalkUtils::isObserved(SoString(kPingFwdMessages));
    Message copy(message, Message::kWithoutBody);
    if (bodyLent)
        copy.mBody.swap(message.mBody);
    else
        copy.mBody = message.mBody;
    if (sameText(copy.mType, kTypeReceived))
        copy.mReceivedSerial = MsgHandler::kReceived;
    else if (sameText(copy.mType, kTypeResult))
        copy.mResultSerial = MsgHandler::kResult;
    else if (sameText(copy.mType, kTypeError))
        copy.mErrorSerial = MsgHandler::kError;
    // A Result with serial 42 thus reaches the handler as a Vorlang message whose mResultSerial is
    // kResult, with kResult as the kind.
    if (sameText(message.mType, kTypeReceived) || sameText(message.mType, kTypeResult)
        || sameText(message.mType, kTypeError))
        copy.mType.assign(kTypeVorlang);
    // Read before the call, since the callback may remove or replace its own handler; the
    // reference is not used after the call.
    const unsigned long handlerSerial = handler.getSerialNumber();
    SoString result;
    long code = 0;
    bool handled = false;
    // No exception may leave this method: a lent body would be lost with the copy, and
    // closeDispatch would not run for the message.
    try {
        code = handler.handleMessage(kind, copy, &result);
        handled = true;
    } catch (const std::exception& thrown) {
        reportHandlerException(copy, thrown.what());
    } catch (...) {
        reportHandlerException(copy, nullptr);
    }
    // A bound handler is used up by its message, whatever its callback did.
    if (message.mSerialNumber != kNoSerial && message.mSerialNumber == handlerSerial)
        delete removeHandler(message.mType, message.mSerialNumber);
    // Replies are best effort: a sender that asked for none, or is gone, loses nothing here.
    if (handled) {
        // Code 0 sends the result text as a Result, any other code sends it as the body of an
        // Error, each if the sender asked for that kind. A code of 5 for a sender that asked for
        // Result alone sends nothing.
        if (code != 0) {
            if (containsText(copy.mResponseRequest, kTypeError))
                (void)sendError(copy, result.text(), code, 0);
        } else if (containsText(copy.mResponseRequest, kTypeResult)) {
            (void)sendResult(copy, result);
        }
    }
    if (bodyLent)
        message.mBody.swap(copy.mBody);
}

// what is null when the thing thrown is not a std::exception. Its text goes to the local report;
// the sender gets the word "Exception" and the error code.
void TressilTalk::reportHandlerException(const Message& message, const char* what) const
{
    TressilTalkUtils::reportHandlerFailure(message, getInfoRoot("in"), what);
    if (containsText(message.mResponseRequest, kTypeError))
        (void)sendError(message, "Exception", kErrHandlerException, 0);
}

// Processed, Error and Timeout are final: they delete the handlers for their serial, which is the
// sign waitForResponse looks for. Received and Result are not final, so the handlers for later
// replies stay. Anything else but Ignore is answered with Processed if that was asked for.
void TressilTalk::closeDispatch(const Message& message)
{
    const SoString key(kPingFwdMessages);
    // The root takes a specifier parse: only for a record someone reads.
    const auto forward = [&](const char* note) {
        if (TressilTalkUtils::isObserved(key))
            (void)TressilTalkUtils::forwardMessage(message, key, getInfoRoot("in"), SoString(note));
    };
    const struct {
        const char* type;
        const char* note;
    } closing[]
        = {{kTypeProcessed, "handled: Processed"}, {kTypeError, "handled: error"}, {kTypeTimeout, "handled: time out"}};
    for (const auto& entry : closing) {
        if (!sameText(message.mType, entry.type))
            continue;
        deleteHandlers(message.mSerialNumber);
        forward(entry.note);
        return;
    }
    if (sameText(message.mType, kTypeIgnore))
        return;
    (void)sendResponse(message, kTypeProcessed, nullptr);
    forward("processed");
}

// One call is a whole pass over the queue. The result is false on each path, so the loop in pump
// does not repeat the pass at once.
bool TressilTalk::processOutgoingMessage()
{
    {
        ObjectLock lock(mData);
        if (mData->mStream != nullptr)
            (void)mData->mStream->flush();  // what is left goes on with the next pass
    }
    if (mData->mOutgoing.isEmpty())
        return false;
    TressilTalkContext* context = getContext();
    ObjectLock contextLock(context);
    std::lock_guard<std::recursive_mutex> retrying(mData->mRetryMutex);
    mData->mOutgoing.removeExpiredMessages();
    // Kept aside until the queue is drained: put back inside the loop, an undeliverable message
    // would come round again without end. These are owned raw pointers until the queue adopts them
    // again.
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
        // Without a stream, or when it can't be written as text, the message is dropped and not
        // queued again.
        if (!hasStream || !message->writeToString(text)) {
            delete message;
            continue;
        }
        bool failedBefore = false;
        // Once a target has failed in this pass, its later messages are not tried, or a second
        // message could overtake the first.
        for (const SoString& target : failed)
            failedBefore = failedBefore || target.compare(message->mTarget.text()) == 0;
        bool posted = false;
        if (!failedBefore) {
            ObjectLock lock(mData);
            posted = mData->mStream != nullptr
                && mData->mStream->post(message->mTarget, text) == BaseInterAppStream::Posted::kHandedOver;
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
        // The first failed pass stores the message's timestamp in a header. mTimestamp is moved on
        // below, so the header alone keeps the time from which the queue life counts.
        if (stampText.length() == 0) {
            stamp = message->mTimestamp;
            message->setHeader(kQueueStamp, stamp);
        } else {
            stamp = std::strtol(stampText.text(), nullptr, 10);
        }
        // With a stamp of 900, passes before 1500 set mTimestamp to now and so keep the message
        // fresh.
        if (now < stamp + kQueueLifeSeconds) {
            message->mTimestamp = now;
        } else {
            // From 1500 on the old stamp is put back and the time-out is held between 1 and 599
            // seconds. Stamp plus time-out is then at most 1499, already past, so the message
            // counts as expired.
            message->mTimestamp = stamp;
            if (message->mTimeout == 0)
                message->mTimeout = 1;
            else if (message->mTimeout >= kQueueLifeSeconds)
                message->mTimeout = kQueueLifeSeconds - 1;
        }
        mData->mOutgoing.adopt(std::unique_ptr<Message>(message));
    }
    return false;
}

}  // namespace VlObjects
