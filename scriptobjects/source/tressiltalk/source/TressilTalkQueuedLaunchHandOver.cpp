/*
 * Hands launch parameters to an application through three messages: one into its launch queue, a
 * notice to the target name, and one addressed to the started process. begin checks the input, the
 * constructor queues the first two and binds handlers for the notice, and launched sends the third
 * once the process id is known. The Received handlers name the other messages as companions, so
 * that one answer withdraws the rest.
 */
#include "TressilTalkQueuedLaunchHandOver.h"

#include "BaseInterAppStream.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkEndpointServices.h"
#include "TressilTalkLaunchNotice.h"
#include "TressilTalkLaunchOutbox.h"
#include "TressilTalkLaunchParameters.h"
#include "TressilTalkLaunchReceivedMsgHandler.h"
#include "TressilTalkLaunchTimeoutMsgHandler.h"
#include "TressilTalkMessage.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkThread.h"
#include "TressilTalkUtils.h"

namespace TressilTalkData {

using VlObjects::SoString;
using VlObjects::TressilTalk;

namespace {

const char* const kLaunchParamsType = "LaunchParams";
// Without "Timeout" an unanswered notice would leave the queue silently, and the flag
// would stay held for as long as this endpoint lives.
const char* const kNoticeResponses = "Received Timeout";
const char* const kProcessResponses = "Timeout";

}  // namespace

QueuedLaunchHandOver* QueuedLaunchHandOver::begin(const LaunchOutbox& outbox, const SoString& target,
                                                  const SoString& params)
{
    // Checked here because the constructor uses endpoint and context without testing them, and an
    // overlong target gives an empty specifier.
    if (outbox.endpoint() == nullptr || outbox.context() == nullptr || params.length() == 0 ||
        TressilTalk::Specifier(target.text(), false).length() == 0)
        return nullptr;
    return new QueuedLaunchHandOver(outbox, target, params);
}

QueuedLaunchHandOver::QueuedLaunchHandOver(const LaunchOutbox& outbox, const SoString& target, const SoString& params)
    : mOutbox(outbox), mTarget(TressilTalk::Specifier(target.text(), false))
{
    TressilTalk* endpoint = outbox.endpoint();
    mPingKey.assign(VlObjects::TressilTalkThread::TR_LAUNCHPARAMS);
    // Names the sender, not the target: an endpoint "tool_2-3.0" gets a key ending in ":tool".
    mPingKey << ':' << TressilTalk::Specifier(endpoint->getAppName().text(), false).appName();

    TressilTalk::Message* queued = newMessage(TressilTalkUtils::getLaunchMsgQueueName(mTarget), kLaunchParamsType, params);
    // Read before queueing, since a refused message is deleted by queue.
    const unsigned long queuedSerial = queued->mSerialNumber;
    outbox.queue(queued);
    // Addressed once the process id is known.
    mProcessMessage.reset(newMessage(SoString(), kLaunchParamsType, params));
    mProcessMessage->mResponseRequest.assign(kProcessResponses);
    TressilTalk::Message* notice =
        newMessage(mTarget, kTypeVorlang, TressilTalkUtils::launchNoticeBody(mPingKey, params));
    notice->mResponseRequest.assign(kNoticeResponses);
    const unsigned long serial = notice->mSerialNumber;

    BaseInterAppStream* flag =
        TressilTalkUtils::EndpointServices::get().openLocalStream(TressilTalkUtils::getLaunchFlagName(mTarget));
    // The timeout handler takes over the flag stream, so the flag is held until that handler goes.
    delete endpoint->changeHandler(new TressilTalkUtils::LaunchTimeoutMsgHandler(endpoint, mPingKey, serial, flag));
    // Once the launched application answers the notice it has its parameters: what is
    // still queued for it would only reach a later launch, with stale parameters.
    TressilTalkUtils::LaunchReceivedMsgHandler* received =
        new TressilTalkUtils::LaunchReceivedMsgHandler(endpoint, serial, outbox.withdraw());
    // With serials 10 for the queued message, 11 for the process message and 12 for the notice, a
    // Received for 12 removes the handlers of 10 and 11 and withdraws both.
    received->addCompanions({queuedSerial, mProcessMessage->mSerialNumber});
    delete endpoint->changeHandler(received);
    mCompanions.push_back(queuedSerial);
    // A refused notice was never in the queue, so it is not noted for withdrawal.
    if (outbox.queue(notice))
        mCompanions.push_back(serial);
}

QueuedLaunchHandOver::~QueuedLaunchHandOver()
{
}

TressilTalk::Message* QueuedLaunchHandOver::newMessage(const SoString& target, const char* type,
                                                       const SoString& body) const
{
    TressilTalk::Message* message = new TressilTalk::Message();
    message->mTarget = target;
    message->mSender = mOutbox.endpoint()->getAppName();
    message->mSerialNumber = mOutbox.context()->getNextSerialNumber();
    message->mTimeout = kMessageSeconds;
    message->mType.assign(type);
    message->mBody = body;
    return message;
}

void QueuedLaunchHandOver::launched(unsigned long pid)
{
    // The release below empties mProcessMessage, so after it a second call does nothing; a pid of
    // 0 keeps the message for a later call.
    if (!mProcessMessage || pid == 0)
        return;
    TressilTalk* endpoint = mOutbox.endpoint();
    // Read now, as the message is no longer held here after release.
    const unsigned long serial = mProcessMessage->mSerialNumber;
    mProcessMessage->mTarget = TressilTalkUtils::getLaunchProcessEndpointName(mTarget, pid);
    if (!mOutbox.queue(mProcessMessage.release()))
        return;
    // No flag goes along: it was given to the notice's timeout handler.
    delete endpoint->changeHandler(new TressilTalkUtils::LaunchTimeoutMsgHandler(endpoint, mPingKey, serial, nullptr));
    TressilTalkUtils::LaunchReceivedMsgHandler* received =
        new TressilTalkUtils::LaunchReceivedMsgHandler(endpoint, serial, mOutbox.withdraw());
    received->addCompanions(mCompanions);
    delete endpoint->changeHandler(received);
}

}  // namespace TressilTalkData
