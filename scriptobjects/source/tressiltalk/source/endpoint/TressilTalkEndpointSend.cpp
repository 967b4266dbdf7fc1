#include "TressilTalk.h"

#include "BaseInterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkContext.h"
#include "TressilTalkEndpointTimes.h"
#include "TressilTalkMessage.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkPrivateData.h"
#include "TressilTalkSpecifier.h"

#include <cstring>
#include <memory>

namespace VlObjects {

namespace {

const char* const kTimeoutDetector = "TIMEOUT_DETECTOR";
const unsigned long kNoSerial = ~0UL;
const long kInvalidCode = 59;

bool contains(const SoString& text, const char* word)
{
    return std::strstr(text.text(), word) != nullptr;
}

bool same(const SoString& a, const char* b)
{
    return a.compare(b) == 0;
}

bool isEmptyRequest(const TressilTalk::Message& message)
{
    return same(message.mType, "Vorlang") && message.mBody.length() == 0 && message.mReceivedSerial == kNoSerial &&
           message.mResultSerial == kNoSerial && message.mErrorSerial == kNoSerial;
}

}  // namespace

bool TressilTalk::send(Message& message, bool launch, long waitSeconds, const SoString* launchParameters) const
{
    if (isEmptyRequest(message))
        return false;
    // The sender is known before any refusal, so that its Error reply has somewhere to go.
    if (message.mSender.length() == 0)
        message.mSender = getAppName();
    const Specifier target(message.mTarget.text(), true);
    if (target.length() == 0) {
        sendError(message, "ERROR: INVALID SPECIFIER", kInvalidCode, waitSeconds);
        return false;
    }
    const SoString detector = message.getUserHeaderValue(kTimeoutDetector);
    if (same(message.mType, "Timeout") && message.mTarget.compare(message.mSender.text()) != 0 &&
        same(detector, "SENDER"))
        return false;
    TressilTalkContext* context = getContext();
    // Context first, then queues and streams: the order of the background cycle.
    std::unique_ptr<ObjectLock> contextLock(new ObjectLock(context));
    if (message.mSerialNumber == 0 && context != nullptr)
        message.mSerialNumber = context->getNextSerialNumber();
    message.mTarget = target;
    message.mTimestamp = TressilTalkUtils::getTimeSeconds();
    if (!same(message.mType, "Ignore") &&
        (message.mTimeout > 0 || findHandler(SoString(), message.mSerialNumber) != nullptr) &&
        !contains(message.mResponseRequest, "Processed") && !same(message.mType, "Debug"))
        message.mResponseRequest << " Processed";
    SoString text;
    if (!message.writeToString(text)) {
        contextLock.reset();
        sendError(message, "ERROR: CAN'T STREAM MESSAGE TO STRING", kInvalidCode, waitSeconds);
        return false;
    }

    bool handedOver = false;
    TressilTalk* local = context != nullptr ? context->findInstance(message.mTarget) : nullptr;
    if (local != nullptr) {
        if (contains(message.mResponseRequest, "Received")) {
            Message* ack = new Message(message);
            ack->mTarget = message.mSender;
            ack->mSender = message.mTarget;
            ack->mResponseRequest = SoString();
            ack->mTimeout = 0;
            ack->mType.assign("Received");
            ack->mSerialNumber = message.mSerialNumber;
            ack->mReceivedSerial = message.mSerialNumber;
            mData->mIncoming.append(ack);
        }
        local->mData->mIncoming.append(new Message(message));
        handedOver = true;
    } else {
        // A target with queued messages gets this one behind them, so order holds.
        bool queuedBefore = mData->mOutgoing.findMessageForTarget(message.mTarget) != nullptr;
        if (!queuedBefore) {
            ObjectLock lock(mData);
            handedOver = mData->mStream != nullptr && mData->mStream->send(message.mTarget, text);
        }
    }
    if (!handedOver) {
        // No lock while the target is looked for or launched: that may take its time.
        contextLock.reset();
        if (!launch) {
            sendError(message, "ERROR: LAUNCHING IS SUPPRESSED", kInvalidCode, waitSeconds);
            return false;
        }
        if (!target.isRunning() &&
            !launchTarget(target, launchParameters != nullptr ? *launchParameters : SoString(), 0, context)) {
            sendError(message, "ERROR: TARGET COULD NOT BE LAUNCHED", kInvalidCode, waitSeconds);
            return false;
        }
        contextLock.reset(new ObjectLock(context));
        mData->mOutgoing.append(new Message(message));
    }
    if (contains(message.mResponseRequest, "Timeout") && !same(detector, "TARGET")) {
        Message* watch = new Message();
        watch->mSender = message.mSender;
        watch->mTarget = message.mSender;
        watch->mType.assign("Ignore");
        watch->mResponseRequest.assign("Timeout");
        watch->mSerialNumber = message.mSerialNumber;
        watch->mTimeout = message.mTimeout > 0 ? message.mTimeout + 1 : 60;
        mData->mIncoming.append(watch);
    }
    contextLock.reset();
    if (waitSeconds <= 0)
        return handedOver;
    if (!handedOver) {
        const Specifier plain(message.mTarget.text(), false);
        const double deadline = TressilTalkUtils::getUTCTimeMilliSeconds() +
                                1000.0 * TressilTalkData::EndpointTimes::runningWaitSeconds();
        while (!plain.isRunning() && TressilTalkUtils::getUTCTimeMilliSeconds() < deadline)
            TressilTalkUtils::sleep(TressilTalkData::EndpointTimes::cycleMilliseconds());
    }
    return waitForResponse(message, waitSeconds);
}

bool TressilTalk::waitForResponse(const Message& message, long seconds) const
{
    if (seconds == 0)
        return false;
    const double deadline = TressilTalkUtils::getUTCTimeMilliSeconds() + 1000.0 * seconds;
    while (TressilTalkUtils::getUTCTimeMilliSeconds() < deadline) {
        pump(kBoth, nullptr);
        if (findHandler(SoString(), message.mSerialNumber) == nullptr)
            return true;
        TressilTalkUtils::sleep(TressilTalkData::EndpointTimes::cycleMilliseconds());
    }
    return false;
}

bool TressilTalk::sendResponse(const Message& request, const char* kind, Message* reply) const
{
    if (!contains(request.mResponseRequest, kind)) {
        delete reply;
        return false;
    }
    Message* answer = reply != nullptr ? reply : new Message();
    answer->mTarget = request.mSender;
    answer->mSender = request.mTarget.length() > 0 ? request.mTarget : getAppName();
    answer->mResponseRequest = SoString();
    answer->mTimeout = 0;
    if (request.getVersion().length() > 0) {
        answer->mSerialNumber = request.mSerialNumber;
        answer->mType.assign(kind);
    } else {
        answer->mType = request.mType;
        TressilTalkContext* context = getContext();
        answer->mSerialNumber = context != nullptr ? context->getNextSerialNumber() : request.mSerialNumber;
    }
    const bool sent = send(*answer, false, 0, nullptr);
    delete answer;
    return sent;
}

bool TressilTalk::sendResult(const Message& request, const SoString& text) const
{
    Message* copy = new Message(request);
    copy->mResultSerial = request.mSerialNumber;
    copy->mBody = text;
    return sendResponse(request, "Result", copy);
}

bool TressilTalk::sendError(const Message& request, const char* text, long code, long waitSeconds) const
{
    Message* error = new Message();
    error->mErrorSerial = request.mSerialNumber;
    error->mBody.assign(text);
    error->setHeader("Error-Code", code);
    const bool sent = sendResponse(request, "Error", error);
    if (waitSeconds != 0 && findHandler(SoString("Error"), request.mSerialNumber) != nullptr)
        waitForResponse(request, waitSeconds);
    return sent;
}

}  // namespace VlObjects
