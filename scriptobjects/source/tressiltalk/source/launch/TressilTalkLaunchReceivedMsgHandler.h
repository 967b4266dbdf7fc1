#pragma once
#include "TressilTalkMsgHandler.h"

#include <functional>
#include <vector>

namespace TressilTalkUtils {

// Waits on the launching endpoint for the "Received" acknowledgement of one launch
// message. Once it comes, the message's time-out handler goes (closing a flag it holds),
// and so do the companions: other launch messages that the acknowledged one makes
// pointless leave the outgoing queue, with the handlers that wait for them.
class LaunchReceivedMsgHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    using Withdraw = std::function<bool(unsigned long)>;
    using DropBound = std::function<bool(const VlObjects::SoString&, unsigned long)>;

    // dropBound deletes a handler bound to a type and serial on the endpoint the handler
    // is installed on; withdraw removes a message from
    // its outgoing queue.
    LaunchReceivedMsgHandler(DropBound dropBound, unsigned long serial, Withdraw withdraw);

    void addCompanions(const std::vector<unsigned long>& serials);
    long handleMessage(int kind, VlObjects::TressilTalk::Message& message, VlObjects::SoString* resultText) override;
    VlObjects::SoString getMsgType() const override;
    unsigned long getSerialNumber() const override;

private:
    DropBound mDropBound;
    unsigned long mSerial;
    Withdraw mWithdraw;
    std::vector<unsigned long> mCompanions;
};

}  // namespace TressilTalkUtils
