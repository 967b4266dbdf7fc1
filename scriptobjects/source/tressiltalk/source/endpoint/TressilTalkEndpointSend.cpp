/*
 * Sends a message from this endpoint and builds the replies that go back to a sender. send
 * completes the message in place, then puts it straight into the incoming queue of an endpoint in
 * the same context, posts it through the stream, or leaves it in the outgoing queue for
 * processOutgoingMessage, launching the target first where that is allowed. sendResponse,
 * sendResult and sendError all end in send. When a wait is asked for, waitForResponse pumps until
 * no handler for the serial is left. send gives up its own hold on the context's lock before it
 * launches, reports an error or waits.
 */
#include "TressilTalk.h"

#include "BaseInterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkEndpointTimes.h"
#include "TressilTalkErrors.h"
#include "TressilTalkMessage.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkPrivateData.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkText.h"

#include <memory>

namespace VlObjects {

using namespace TressilTalkData;

namespace {

const unsigned long kNoSerial = TR_INVALID_MESSAGE_NUMBER;
// The life of a time-out watch for a request without a time-out of its own.
const long kDefaultWatchSeconds = 60;

bool isEmptyRequest(const TressilTalk::Message& message)
{
    return sameText(message.mType, kTypeVorlang) && message.mBody.length() == 0 && message.mReceivedSerial == kNoSerial
        && message.mResultSerial == kNoSerial && message.mErrorSerial == kNoSerial;
}

}  // namespace

// The message is changed in place: sender, target, serial, timestamp and response request may all
// differ afterwards, and the wait relies on the new serial. Without a wait, true means handed
// over; a message that was queued gives false although it will still be tried. With a wait, the
// result is that of waitForResponse.
bool TressilTalk::send(Message& message, bool launch, long waitSeconds, const SoString* launchParameters) const
{
    if (isEmptyRequest(message))
        return false;
    // The sender is known before any refusal, so that its Error reply has somewhere to go.
    if (message.mSender.length() == 0)
        message.mSender = getAppName();
    const Specifier target(message.mTarget.text(), true);
    if (target.length() == 0) {
        // The refusal is the result; its Error reply reaches the sender where it can.
        (void)sendError(message, "ERROR: INVALID SPECIFIER", kErrSendRefused, waitSeconds);
        return false;
    }
    // A Timeout marked as detected by the sender goes to nobody but that sender; for another
    // target it is dropped without an Error reply.
    const SoString detector = message.getUserHeaderValue(kTimeoutDetectorHeader);
    if (sameText(message.mType, kTypeTimeout) && message.mTarget.compare(message.mSender.text()) != 0
        && sameText(detector, kDetectorIsSender))
        return false;
    TressilTalkContext* context = getContext();
    // Context first, then queues and streams: the order of the background cycle.
    std::unique_ptr<ObjectLock> contextLock(new ObjectLock(context));
    // A serial already set is kept, as a reply carries that of its request.
    if (message.mSerialNumber == 0 && context != nullptr)
        message.mSerialNumber = context->getNextSerialNumber();
    message.mTarget = target;
    message.mTimestamp = TressilTalkUtils::getTimeSeconds();
    // Processed is what makes closeDispatch delete the handlers on this side. It is therefore
    // asked for whenever a time-out or a bound handler depends on it, and before the text is
    // written, so that the target sees the request.
    if (!sameText(message.mType, kTypeIgnore)
        && (message.mTimeout > 0 || findHandler(SoString(), message.mSerialNumber) != nullptr)
        && !containsText(message.mResponseRequest, kTypeProcessed) && !sameText(message.mType, kTypeDebug))
        message.mResponseRequest << ' ' << kTypeProcessed;
    SoString text;
    if (!message.writeToString(text)) {
        contextLock.reset();
        (void)sendError(message, "ERROR: CAN'T STREAM MESSAGE TO STRING", kErrSendRefused, waitSeconds);
        return false;
    }

    bool handedOver = false;
    bool waitsInQueue = false;
    TressilTalk* local = context != nullptr ? context->findInstance(message.mTarget) : nullptr;
    if (local != nullptr) {
        // No stream is involved for a local target, so readIncoming won't acknowledge the message.
        // The Received reply is made here and put into this endpoint's own queue, asking for no
        // reply itself.
        if (containsText(message.mResponseRequest, kTypeReceived)) {
            std::unique_ptr<Message> ack(new Message(message));
            ack->mTarget = message.mSender;
            ack->mSender = message.mTarget;
            ack->mResponseRequest = SoString();
            ack->mTimeout = 0;
            ack->mType.assign(kTypeReceived);
            ack->mSerialNumber = message.mSerialNumber;
            ack->mReceivedSerial = message.mSerialNumber;
            mData->mIncoming.adopt(std::move(ack));
        }
        local->mData->mIncoming.adopt(std::make_unique<Message>(message));
        handedOver = true;
    } else {
        // A target with queued messages gets this one behind them, so order holds. Nothing
        // here waits for a target to take a text: one that is served but takes nothing now
        // gets it from the queue later, as one that is still starting does.
        const bool queuedBefore = mData->mOutgoing.findMessageForTarget(message.mTarget) != nullptr;
        ObjectLock lock(mData);
        BaseInterAppStream* stream = mData->mStream;
        // With older messages still queued nothing is posted. canOpen decides whether this one
        // joins them right away or first goes through the launch check below.
        if (queuedBefore)
            waitsInQueue = stream != nullptr && !stream->canOpen(message.mTarget);
        else if (stream != nullptr)
            switch (stream->post(message.mTarget, text)) {
            case BaseInterAppStream::Posted::kHandedOver:
                handedOver = true;
                break;
            case BaseInterAppStream::Posted::kBusy:
                waitsInQueue = true;
                break;
            // Neither flag is set, so the message goes on to the launch check.
            case BaseInterAppStream::Posted::kRefused:
                break;
            }
    }
    if (waitsInQueue) {
        mData->mOutgoing.adopt(std::make_unique<Message>(message));
    } else if (!handedOver) {
        // No lock while the target is looked for or launched: that may take its time.
        contextLock.reset();
        // Checked before isRunning: without leave to launch, the message is refused here even if
        // the target is running.
        if (!launch) {
            (void)sendError(message, "ERROR: LAUNCHING IS SUPPRESSED", kErrSendRefused, waitSeconds);
            return false;
        }
        if (!target.isRunning()
            && !launchTarget(target, launchParameters != nullptr ? *launchParameters : SoString(), 0, context)) {
            (void)sendError(message, "ERROR: TARGET COULD NOT BE LAUNCHED", kErrSendRefused, waitSeconds);
            return false;
        }
        // Taken again because the queue is about to change.
        contextLock.reset(new ObjectLock(context));
        mData->mOutgoing.adopt(std::make_unique<Message>(message));
    }
    // The watch is an Ignore message in the sender's own incoming queue, there to expire if no
    // answer comes. None is set when the target is the one to detect the time-out.
    if (containsText(message.mResponseRequest, kTypeTimeout) && !sameText(detector, kDetectorIsTarget)) {
        std::unique_ptr<Message> watch(new Message());
        watch->mSender = message.mSender;
        watch->mTarget = message.mSender;
        watch->mType.assign(kTypeIgnore);
        watch->mResponseRequest.assign(kTypeTimeout);
        watch->mSerialNumber = message.mSerialNumber;
        // One second longer than the message's own time-out: 10 gives a watch of 11, and no
        // time-out gives 60.
        watch->mTimeout = message.mTimeout > 0 ? message.mTimeout + 1 : kDefaultWatchSeconds;
        mData->mIncoming.adopt(std::move(watch));
    }
    contextLock.reset();
    if (waitSeconds <= 0)
        return handedOver;
    // The message was queued for a target that may still be starting, so its start is awaited
    // first. This time comes on top of waitSeconds: with the default 300 and a wait of 5, the call
    // can take about 305 seconds.
    if (!handedOver && !waitsInQueue) {
        const Specifier plain(message.mTarget.text(), false);
        const double deadline = TressilTalkUtils::getUTCTimeMilliSeconds()
            + 1000.0 * TressilTalkData::EndpointTimes::runningWaitSeconds();
        while (!plain.isRunning() && TressilTalkUtils::getUTCTimeMilliSeconds() < deadline)
            TressilTalkUtils::sleep(TressilTalkData::EndpointTimes::cycleMilliseconds());
    }
    return waitForResponse(message, waitSeconds);
}

// Call it without the context's lock, since pump runs handlers on this thread. A wait of zero or
// less gives false without pumping.
bool TressilTalk::waitForResponse(const Message& message, long seconds) const
{
    if (seconds == 0)
        return false;
    const double deadline = TressilTalkUtils::getUTCTimeMilliSeconds() + 1000.0 * seconds;
    while (TressilTalkUtils::getUTCTimeMilliSeconds() < deadline) {
        pump(kBoth, nullptr);
        // Handlers go when their reply is dispatched or a final message closes the serial. If none
        // was bound, the first round already ends the wait with true.
        if (findHandler(SoString(), message.mSerialNumber) == nullptr)
            return true;
        TressilTalkUtils::sleep(TressilTalkData::EndpointTimes::cycleMilliseconds());
    }
    return false;
}

// Sends nothing and returns false unless the request asked for this kind. The reply itself asks
// for no response, which keeps replies from answering each other and lets a failed Error reply end
// without another one.
bool TressilTalk::sendResponse(const Message& request, const char* kind, std::unique_ptr<Message> reply) const
{
    if (!containsText(request.mResponseRequest, kind))
        return false;
    if (!reply)
        reply.reset(new Message());
    reply->mTarget = request.mSender;
    reply->mSender = request.mTarget.length() > 0 ? request.mTarget : getAppName();
    reply->mResponseRequest = SoString();
    reply->mTimeout = 0;
    // A request without a version gets its reply under the request's own type and a fresh serial,
    // not as a typed reply to its serial.
    if (request.getVersion().length() > 0) {
        reply->mSerialNumber = request.mSerialNumber;
        reply->mType.assign(kind);
    } else {
        reply->mType = request.mType;
        TressilTalkContext* context = getContext();
        reply->mSerialNumber = context != nullptr ? context->getNextSerialNumber() : request.mSerialNumber;
    }
    // A reply neither launches its target nor waits.
    return send(*reply, false, 0, nullptr);
}

bool TressilTalk::sendResult(const Message& request, const SoString& text) const
{
    // The reply carries the result in place of the request's body.
    std::unique_ptr<Message> copy(new Message(request, Message::kWithoutBody));
    copy->mResultSerial = request.mSerialNumber;
    copy->mBody = text;
    return sendResponse(request, kTypeResult, std::move(copy));
}

// The serial, text and code travel in mErrorSerial, the body and a header. The result tells
// whether the reply was handed over, not whether a handler saw it.
bool TressilTalk::sendError(const Message& request, const char* text, long code, long waitSeconds) const
{
    std::unique_ptr<Message> error(new Message());
    error->mErrorSerial = request.mSerialNumber;
    error->mBody.assign(text);
    error->setHeader(TR_ERROR_CODE, code);
    const bool sent = sendResponse(request, kTypeError, std::move(error));
    // The wait only gives a local Error handler its reply; a time-out changes nothing here.
    if (waitSeconds != 0 && findHandler(SoString(kTypeError), request.mSerialNumber) != nullptr)
        (void)waitForResponse(request, waitSeconds);
    return sent;
}

}  // namespace VlObjects
