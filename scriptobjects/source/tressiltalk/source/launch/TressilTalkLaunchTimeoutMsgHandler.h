#pragma once
#include "TressilTalkMsgHandler.h"

#include <functional>
#include <memory>

class BaseInterAppStream;

namespace TressilTalkUtils {

// Waits on the launching endpoint for the "Timeout" notice of one launch message. It may
// hold the flag endpoint that tells the launched application parameters wait for it;
// the flag closes when the handler goes, after the notice or with the acknowledgement.
class LaunchTimeoutMsgHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    using DropBound = std::function<bool(const VlObjects::SoString&, unsigned long)>;
    // dropBound deletes a handler bound to a type and serial on the endpoint the handler
    // is installed on; flag may be null.
    LaunchTimeoutMsgHandler(
        DropBound dropBound, const VlObjects::SoString& pingKey, unsigned long serial, BaseInterAppStream* flag);
    ~LaunchTimeoutMsgHandler() override;

    long handleMessage(int kind, VlObjects::TressilTalk::Message& message, VlObjects::SoString* resultText) override;
    VlObjects::SoString getMsgType() const override;
    unsigned long getSerialNumber() const override;
    bool holdsFlag() const { return mFlag != nullptr; }

private:
    void removePingKey() const;

    DropBound mDropBound;
    VlObjects::SoString mPingKey;
    unsigned long mSerial;
    std::unique_ptr<BaseInterAppStream> mFlag;
};

}  // namespace TressilTalkUtils
