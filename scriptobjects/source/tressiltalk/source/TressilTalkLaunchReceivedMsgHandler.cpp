/*
 * Ends the wait for a launch answer once a Received response for mSerial arrives. handleMessage
 * removes the timeout handler of that serial, then takes both handlers of the companion messages
 * off the endpoint and withdraws those messages, since one answer settles the whole launch.
 * Companions have to be added before the handler runs.
 */
#include "TressilTalkLaunchReceivedMsgHandler.h"

#include "TressilTalkConstants.h"

#include <utility>

namespace TressilTalkUtils {

LaunchReceivedMsgHandler::LaunchReceivedMsgHandler(VlObjects::TressilTalk* endpoint, unsigned long serial,
                                                   Withdraw withdraw)
    : mEndpoint(endpoint), mSerial(serial), mWithdraw(std::move(withdraw))
{
}

void LaunchReceivedMsgHandler::addCompanions(const std::vector<unsigned long>& serials)
{
    mCompanions.insert(mCompanions.end(), serials.begin(), serials.end());
}

long LaunchReceivedMsgHandler::handleMessage(int, VlObjects::TressilTalk::Message&, VlObjects::SoString*)
{
    if (mEndpoint == nullptr)
        return 0;
    // The Received handler of mSerial is the one running here, so it is left alone.
    mEndpoint->deleteBoundHandler(VlObjects::SoString(TressilTalkData::kTypeTimeout), mSerial);
    for (unsigned long companion : mCompanions) {
        mEndpoint->deleteBoundHandler(VlObjects::SoString(TressilTalkData::kTypeTimeout), companion);
        mEndpoint->deleteBoundHandler(VlObjects::SoString(TressilTalkData::kTypeReceived), companion);
        if (mWithdraw)
            mWithdraw(companion);
    }
    return 0;
}

VlObjects::SoString LaunchReceivedMsgHandler::getMsgType() const
{
    return VlObjects::SoString(TressilTalkData::kTypeReceived);
}

unsigned long LaunchReceivedMsgHandler::getSerialNumber() const
{
    return mSerial;
}

}  // namespace TressilTalkUtils
