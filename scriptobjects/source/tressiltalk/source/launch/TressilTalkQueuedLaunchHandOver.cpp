/*
 * Hands launch parameters over in two stages. Construction, before the launch, queues one message
 * for the application's queue endpoint and a notice for the target, and opens the flag; launched()
 * then addresses and queues a third message for the new process. Each acknowledgement makes the
 * other messages pointless, so the "Received" handlers list one another's serials as companions.
 * The outbox is held by reference and must live until launched() has returned.
 */
#include "TressilTalkQueuedLaunchHandOver.h"

#include "BaseInterAppStream.h"
#include "TressilTalkConstants.h"
#include "TressilTalkEndpointServices.h"
#include "TressilTalkLaunchNotice.h"
#include "TressilTalkLaunchOutbox.h"
#include "TressilTalkLaunchParameters.h"
#include "TressilTalkLaunchReceivedMsgHandler.h"
#include "TressilTalkLaunchTimeoutMsgHandler.h"
#include "TressilTalkMessage.h"
#include "TressilTalkSpecifier.h"

namespace TressilTalkData {

using VlObjects::SoString;
using VlObjects::TressilTalk;

namespace {

// Without "Timeout" an unanswered notice would leave the queue silently, and the flag
// would stay held for as long as this endpoint lives.
const char* const kNoticeResponses = "Received Timeout";
const char* const kProcessResponses = kTypeTimeout;

}  // namespace

QueuedLaunchHandOver* QueuedLaunchHandOver::begin(
    const LaunchOutbox& outbox, const SoString& target, const SoString& params)
{
    if (outbox.endpoint() == nullptr || outbox.context() == nullptr || params.length() == 0
        || TressilTalk::Specifier(target.text(), false).length() == 0)
        return nullptr;
    return new QueuedLaunchHandOver(outbox, target, params);
}

QueuedLaunchHandOver::QueuedLaunchHandOver(const LaunchOutbox& outbox, const SoString& target, const SoString& params)
    : mOutbox(outbox), mTarget(TressilTalk::Specifier(target.text(), false))
{
    mPingKey.assign(kPingLaunchParams);
    mPingKey << ':' << TressilTalk::Specifier(outbox.senderName().text(), false).appName();

    TressilTalk::Message* queued
        = newMessage(TressilTalkUtils::getLaunchMsgQueueName(mTarget), kTypeLaunchParams, params);
    // Read before queueing, because the outbox deletes a message it refuses.
    const unsigned long queuedSerial = queued->mSerialNumber;
    outbox.queue(queued);
    // Addressed once the process id is known.
    mProcessMessage.reset(newMessage(SoString(), kTypeLaunchParams, params));
    mProcessMessage->mResponseRequest.assign(kProcessResponses);
    TressilTalk::Message* notice
        = newMessage(mTarget, kTypeVorlang, TressilTalkUtils::launchNoticeBody(mPingKey, params));
    notice->mResponseRequest.assign(kNoticeResponses);
    const unsigned long serial = notice->mSerialNumber;

    // Opened before the launch, so that the new process finds the name taken and waits for its
    // parameters. The time-out handler takes ownership, and with a null stream it just holds no
    // flag.
    BaseInterAppStream* flag
        = TressilTalkUtils::EndpointServices::get().openLocalStream(TressilTalkUtils::getLaunchFlagName(mTarget));
    outbox.install(new TressilTalkUtils::LaunchTimeoutMsgHandler(outbox.dropBound(), mPingKey, serial, flag));
    // Once the launched application answers the notice it has its parameters: what is
    // still queued for it would only reach a later launch, with stale parameters.
    TressilTalkUtils::LaunchReceivedMsgHandler* received
        = new TressilTalkUtils::LaunchReceivedMsgHandler(outbox.dropBound(), serial, outbox.withdraw());
    // The process message has its serial already, although it is queued later. If the serials are
    // 41 for the queue message, 42 for the process message and 43 for the notice, an answer to 43
    // withdraws 41 and 42.
    received->addCompanions({queuedSerial, mProcessMessage->mSerialNumber});
    outbox.install(received);
    mCompanions.push_back(queuedSerial);
    // Queued after both handlers are installed, so that no answer can arrive before them. A
    // refused notice does not become a companion.
    if (outbox.queue(notice))
        mCompanions.push_back(serial);
}

// A process message that was never queued is freed with its unique_ptr; messages already queued
// and handlers already installed stay with the endpoint.
QueuedLaunchHandOver::~QueuedLaunchHandOver() {}

TressilTalk::Message* QueuedLaunchHandOver::newMessage(
    const SoString& target, const char* type, const SoString& body) const
{
    TressilTalk::Message* message = new TressilTalk::Message();
    message->mTarget = target;
    message->mSender = mOutbox.senderName();
    message->mSerialNumber = mOutbox.nextSerialNumber();
    message->mTimeout = kMessageSeconds;
    message->mType.assign(type);
    message->mBody = body;
    return message;
}

void QueuedLaunchHandOver::launched(unsigned long pid)
{
    // The message is released below, so a second call ends here. A zero pid leaves it unsent, to
    // be freed with this object.
    if (!mProcessMessage || pid == 0)
        return;
    const unsigned long serial = mProcessMessage->mSerialNumber;
    mProcessMessage->mTarget = TressilTalkUtils::getLaunchProcessEndpointName(mTarget, pid);
    // Ownership goes to the outbox even on refusal, when it deletes the message; no handlers are
    // then installed for it.
    if (!mOutbox.queue(mProcessMessage.release()))
        return;
    mOutbox.install(new TressilTalkUtils::LaunchTimeoutMsgHandler(mOutbox.dropBound(), mPingKey, serial, nullptr));
    TressilTalkUtils::LaunchReceivedMsgHandler* received
        = new TressilTalkUtils::LaunchReceivedMsgHandler(mOutbox.dropBound(), serial, mOutbox.withdraw());
    // With the serials 41, 42 and 43 from above, an answer to 42 withdraws 41 and 43 and drops the
    // time-out handler of 43, which closes the flag.
    received->addCompanions(mCompanions);
    mOutbox.install(received);
}

}  // namespace TressilTalkData
