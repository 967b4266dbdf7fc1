/*
 * Ends the wait for a launch message that timed out, and releases what the wait held. The notice
 * clears the ping key and drops the matching "Received" handler, while the flag stays open until
 * this object is destroyed, which the acknowledgement also brings about.
 */
#include "TressilTalkLaunchTimeoutMsgHandler.h"

#include "BaseInterAppStream.h"
#include "TressilTalkConstants.h"
#include "TressilTalkEndpointServices.h"

namespace TressilTalkUtils {

LaunchTimeoutMsgHandler::LaunchTimeoutMsgHandler(
    DropBound dropBound, const VlObjects::SoString& pingKey, unsigned long serial, BaseInterAppStream* flag)
    : mDropBound(std::move(dropBound)), mPingKey(pingKey), mSerial(serial), mFlag(flag)
{
}

LaunchTimeoutMsgHandler::~LaunchTimeoutMsgHandler()
{
    // Closed by hand so that the flag goes before the ping key; as a member it would otherwise
    // close after this body.
    mFlag.reset();
    removePingKey();
}

void LaunchTimeoutMsgHandler::removePingKey() const
{
    EndpointServices::get().clearPingKey(mPingKey);
}

long LaunchTimeoutMsgHandler::handleMessage(int, VlObjects::TressilTalk::Message&, VlObjects::SoString* resultText)
{
    removePingKey();
    if (mDropBound)
        mDropBound(VlObjects::SoString(TressilTalkData::kTypeReceived), mSerial);
    if (resultText != nullptr)
        resultText->assign(TressilTalkData::kPingLaunched);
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
