/*
 * Cleans up when a launch message went unanswered. handleMessage clears the ping key, takes the
 * matching Received handler off the endpoint and reports TR_LAUNCHED. The destructor gives up the
 * flag stream and clears the key too, so that both are released even when the handler goes without
 * a timeout.
 */
#include "TressilTalkLaunchTimeoutMsgHandler.h"

#include "BaseInterAppStream.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkThread.h"

namespace TressilTalkUtils {

LaunchTimeoutMsgHandler::LaunchTimeoutMsgHandler(VlObjects::TressilTalk* endpoint, const VlObjects::SoString& pingKey,
                                                 unsigned long serial, BaseInterAppStream* flag)
    : mEndpoint(endpoint), mPingKey(pingKey), mSerial(serial), mFlag(flag)
{
}

LaunchTimeoutMsgHandler::~LaunchTimeoutMsgHandler()
{
    // mFlag may be null, as it is for the message to the launched process; the flag is given up
    // before the key is cleared.
    mFlag.reset();
    removePingKey();
}

void LaunchTimeoutMsgHandler::removePingKey() const
{
    // The shared context's thread: while a context shuts down it is no longer shared,
    // and its thread is gone before its endpoints.
    VlObjects::TressilTalkContext* context = VlObjects::TressilTalkContext::peekCurrentContext();
    VlObjects::TressilTalkThread* thread = context != nullptr ? context->getThread() : nullptr;
    if (thread != nullptr)
        thread->setKeyValuePair(mPingKey, VlObjects::SoString());
}

long LaunchTimeoutMsgHandler::handleMessage(int, VlObjects::TressilTalk::Message&, VlObjects::SoString* resultText)
{
    removePingKey();
    if (mEndpoint != nullptr)
        mEndpoint->deleteBoundHandler(VlObjects::SoString(TressilTalkData::kTypeReceived), mSerial);
    if (resultText != nullptr)
        resultText->assign(VlObjects::TressilTalkThread::TR_LAUNCHED);
    return 0;
}

VlObjects::SoString LaunchTimeoutMsgHandler::getMsgType() const
{
    return VlObjects::SoString(TressilTalkData::kTypeTimeout);
}

unsigned long LaunchTimeoutMsgHandler::getSerialNumber() const
{
    return mSerial;
}

}  // namespace TressilTalkUtils
