#pragma once
#include "SoLockable.h"
#include "SoString.h"
#include "SoVector.h"
#include "TressilTalk.h"
#include "TressilTalkMessageQueue.h"
#include "TressilTalkMsgHandler.h"

#include <mutex>
#include <string>

class BaseInterAppStream;

namespace TressilTalkData {

// The state of one endpoint: its stream, queues and handlers. The handler table, the
// stored context and the stream are guarded by this object's lock; reading incoming data
// and retrying the outgoing queue each have a lock of their own, so messages from or to
// one peer keep their order when two threads move them.
class PrivateData : public VlObjects::SoLockable {
public:
    PrivateData(VlObjects::TressilTalkContext* context, const VlObjects::SoString& name);
    ~PrivateData() override;
    PrivateData(const PrivateData&) = delete;
    PrivateData& operator=(const PrivateData&) = delete;

    VlObjects::TressilTalkContext* mContext;
    BaseInterAppStream* mStream;
    bool mRegistered;
    MessageQueue mIncoming;
    MessageQueue mOutgoing;
    VlObjects::SoVector<VlObjects::TressilTalk::MsgHandler> mHandlers;
    std::recursive_mutex mReadMutex;
    // The texts being read, under the read lock; kept so that its room is reused.
    std::string mReceived;
    std::recursive_mutex mRetryMutex;
};

}  // namespace TressilTalkData
