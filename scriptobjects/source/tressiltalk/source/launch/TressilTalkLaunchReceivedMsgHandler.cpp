/*
 * Cleans up after an acknowledged launch message. The handler is bound to the "Received" type and
 * one serial; when called, it drops the time-out handler of that serial, then withdraws each
 * companion message together with both handlers waiting for it.
 */
#include "TressilTalkLaunchReceivedMsgHandler.h"

#include "TressilTalkConstants.h"

#include <utility>

namespace TressilTalkUtils {

LaunchReceivedMsgHandler::LaunchReceivedMsgHandler(DropBound dropBound, unsigned long serial, Withdraw withdraw)
    : mDropBound(std::move(dropBound)), mSerial(serial), mWithdraw(std::move(withdraw))
{
}

void LaunchReceivedMsgHandler::addCompanions(const std::vector<unsigned long>& serials)
{
    mCompanions.insert(mCompanions.end(), serials.begin(), serials.end());
}

long LaunchReceivedMsgHandler::handleMessage(int, VlObjects::TressilTalk::Message&, VlObjects::SoString*)
{
    // Without dropBound nothing happens at all, not even the withdrawals.
    if (!mDropBound)
        return 0;
    // The "Received" handler of mSerial is this object, so it is left out here: dropping it would
    // delete the handler while it runs.
    mDropBound(VlObjects::SoString(TressilTalkData::kTypeTimeout), mSerial);
    for (unsigned long companion : mCompanions) {
        mDropBound(VlObjects::SoString(TressilTalkData::kTypeTimeout), companion);
        mDropBound(VlObjects::SoString(TressilTalkData::kTypeReceived), companion);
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
