/*
 * Joins three service interfaces in one class, so that lower layers reach endpoints, context and
 * thread without depending on them. The class has no data members, and the calls find the current
 * context each time. The static install and uninstall pair decides when the interfaces are
 * available.
 */
#pragma once
#include "TressilTalkEndpointServices.h"
#include "TressilTalkMessagingServices.h"
#include "TressilTalkQueueServices.h"

namespace TressilTalkData {

// What the endpoints answer the queues, the messaging utilities, the registry and the
// launcher: one object, installed by the set-up and removed by the shut-down.
class EndpointLayer : public TressilTalkUtils::EndpointServices,
                      public TressilTalkData::QueueServices,
                      public TressilTalkUtils::MessagingServices {
public:
    // EndpointServices
    bool hasSharedContext() override;
    // Empty without a context.
    VlObjects::SoString getSharedAppName() override;
    // Fills both outputs only when it returns true.
    bool getProbeIdentity(VlObjects::SoString& ownName, unsigned long& serial) override;
    // A true result means delivered, not answered.
    bool probe(const VlObjects::SoString& ownName, const VlObjects::SoString& target, const VlObjects::SoString& type,
        unsigned long serial) override;
    VlObjects::SoString pingStatus(const VlObjects::SoString& target) override;
    // The timeout is in seconds and counts only for other processes.
    VlObjects::SoString threadPing(const VlObjects::SoString& target, const VlObjects::SoString& key,
        long timeoutSeconds, const VlObjects::SoString& body) override;
    void appendContextDiagnostics(VlObjects::SoString& out, const VlObjects::SoString& root) override;
    void appendThreadDiagnostics(VlObjects::SoString& out, const VlObjects::SoString& root) override;
    void clearPingKey(const VlObjects::SoString& key) override;
    VlObjects::SoString getMainEndpointName() override;
    bool hasPingStream() override;
    bool canOpen(const VlObjects::SoString& name) override;
    // Returns null on failure; otherwise the caller deletes the stream.
    BaseInterAppStream* openLocalStream(const VlObjects::SoString& name) override;

    // QueueServices
    unsigned long nextSerialNumber() override;
    // Does nothing without a main endpoint.
    void sendNotice(VlObjects::TressilTalk::Message& notice) override;
    void forwardEvent(const VlObjects::TressilTalk::Message& message, const VlObjects::SoString& root,
        const VlObjects::SoString& note) override;

    // MessagingServices
    long getNumberOfRegisteredApplications() override;
    VlObjects::SoString getApplicationSpecifier(long index) override;
    bool isInstalled(const VlObjects::TressilTalk::Specifier& specifier) override;
    // An exception in the observer becomes an error code in result.
    bool callObserver(const VlObjects::SoString& key, VlObjects::TressilTalk::Message& record, long& result) override;
    bool hasObserver(const VlObjects::SoString& key) override;

    static void install();
    static void uninstall();
};

}  // namespace TressilTalkData
