#pragma once
#include "SoString.h"
#include "TressilTalk.h"

namespace TressilTalkUtils {

// What the messaging utilities need of the messaging context and the application
// registry: the registered applications, whether one is installed, and the observers
// registered on the main endpoint. One instance per process, installed by whoever owns
// the context; without one there are no registered applications, nothing is installed
// and nobody observes.
class MessagingServices : public VlObjects::SoHeap {
public:
    ~MessagingServices() override;

    virtual long getNumberOfRegisteredApplications() = 0;
    virtual VlObjects::SoString getApplicationSpecifier(long index) = 0;
    virtual bool isInstalled(const VlObjects::TressilTalk::Specifier& specifier) = 0;
    // Hands record to the main endpoint's handler for key with any serial; false when there
    // is none, else true with its answer in result.
    virtual bool callObserver(const VlObjects::SoString& key, VlObjects::TressilTalk::Message& record, long& result)
        = 0;
    // Whether callObserver could find a handler for key, so that a record nobody reads is
    // not built; by default one is assumed.
    virtual bool hasObserver(const VlObjects::SoString& key);

    // The installed instance or null; not owned.
    static MessagingServices* get();
    static void set(MessagingServices* services);
};

}  // namespace TressilTalkUtils
