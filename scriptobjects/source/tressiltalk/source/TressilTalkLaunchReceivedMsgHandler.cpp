#include "TressilTalkLaunchReceivedMsgHandler.h"

#include "TressilTalkConstants.h"

#include <utility>

namespace TressilTalkUtils {

namespace {

// Only the handler bound to exactly that serial: one for any serial is someone else's.
void deleteHandlerOf(VlObjects::TressilTalk& endpoint, const char* type, unsigned long serial)
{
    const VlObjects::SoString kind(type);
    VlObjects::TressilTalk::MsgHandler* found = endpoint.findHandler(kind, serial);
    if (found != nullptr && found->getSerialNumber() == serial)
        delete endpoint.removeHandler(kind, serial);
}

}  // namespace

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
    deleteHandlerOf(*mEndpoint, TressilTalkData::kTypeTimeout, mSerial);
    for (unsigned long companion : mCompanions) {
        deleteHandlerOf(*mEndpoint, TressilTalkData::kTypeTimeout, companion);
        deleteHandlerOf(*mEndpoint, TressilTalkData::kTypeReceived, companion);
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
