#pragma once
#include "SoString.h"
#include "TressilTalk.h"
#include "TressilTalkLaunchHandOver.h"

#include <memory>
#include <vector>

namespace TressilTalkData {

class LaunchOutbox;

// The launch parameters handed over as messages from the launching endpoint: before the
// launch, one for the application's launch-parameter queue and a notice for the target,
// while a flag endpoint tells the launched application that parameters wait for it;
// after it, one for the new process's own endpoint. Handlers on the endpoint close the
// flag once the notice is acknowledged or has timed out.
class QueuedLaunchHandOver : public TressilTalkUtils::LaunchHandOver {
public:
    // The lifetime of every launch message, in seconds.
    static const long kMessageSeconds = 300;

    // Queues params for target through outbox; null when there is nothing to hand over.
    static QueuedLaunchHandOver* begin(
        const LaunchOutbox& outbox, const VlObjects::SoString& target, const VlObjects::SoString& params);
    ~QueuedLaunchHandOver() override;

    void launched(unsigned long pid) override;

private:
    QueuedLaunchHandOver(
        const LaunchOutbox& outbox, const VlObjects::SoString& target, const VlObjects::SoString& params);
    VlObjects::TressilTalk::Message* newMessage(
        const VlObjects::SoString& target, const char* type, const VlObjects::SoString& body) const;

    const LaunchOutbox& mOutbox;
    VlObjects::SoString mTarget;
    VlObjects::SoString mPingKey;
    std::unique_ptr<VlObjects::TressilTalk::Message> mProcessMessage;
    std::vector<unsigned long> mCompanions;
};

}  // namespace TressilTalkData
