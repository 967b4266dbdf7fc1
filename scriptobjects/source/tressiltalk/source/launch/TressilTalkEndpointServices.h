#pragma once
#include "SoString.h"

class BaseInterAppStream;

namespace TressilTalkUtils {

class LaunchHandOver;

// What the registry, the specifier and the launcher ask of the messaging context, its
// endpoints and its background thread. The messaging layer installs an instance of its
// own; until then (and for every operation it does not override) the answers are those
// of a process without context and without endpoints.
class EndpointServices : public VlObjects::SoHeap {
public:
    ~EndpointServices() override;

    // A shared context exists; its application specifier (empty without one).
    virtual bool hasSharedContext();
    virtual VlObjects::SoString getSharedAppName();
    // The name and serial number a probe is sent with: true when a current context
    // exists and the set-up thread is not running.
    virtual bool getProbeIdentity(VlObjects::SoString& ownName, unsigned long& serial);
    // Whether a probe of type from ownName to target is accepted (its target's port is
    // served and the message was handed over).
    virtual bool probe(const VlObjects::SoString& ownName, const VlObjects::SoString& target,
        const VlObjects::SoString& type, unsigned long serial);
    // The "STATUS" answer of target's background thread within a second, for the busy test.
    virtual VlObjects::SoString pingStatus(const VlObjects::SoString& target);
    // The answer of target's background thread to a ping with key and body.
    virtual VlObjects::SoString threadPing(const VlObjects::SoString& target, const VlObjects::SoString& key,
        long timeoutSeconds, const VlObjects::SoString& body);
    // Diagnostics lines of the shared context and of its background thread, under root.
    virtual void appendContextDiagnostics(VlObjects::SoString& out, const VlObjects::SoString& root);
    virtual void appendThreadDiagnostics(VlObjects::SoString& out, const VlObjects::SoString& root);

    // Removes key from the ping table of the current context's background thread, if
    // there is one.
    virtual void clearPingKey(const VlObjects::SoString& key);

    // The name of the current context's main endpoint; empty without one.
    virtual VlObjects::SoString getMainEndpointName();
    // Queues params for target on the main endpoint that launches it, before the launch:
    // the one whose outgoing queue the facade lends for the launch. Null (nothing queued)
    // outside such a launch or for empty params. The caller owns the result.
    virtual LaunchHandOver* beginLaunchHandOver(const VlObjects::SoString& target, const VlObjects::SoString& params);

    // The process's ping stream exists and is good.
    virtual bool hasPingStream();
    // A local stream could be opened on name now (nobody serves it).
    virtual bool canOpen(const VlObjects::SoString& name);
    // A local stream served under name, or null; the caller owns it.
    virtual BaseInterAppStream* openLocalStream(const VlObjects::SoString& name);

    // The installed instance, or the one without context.
    static EndpointServices& get();
    // Installs services (not owned); null goes back to the one without context.
    static void set(EndpointServices* services);
};

}  // namespace TressilTalkUtils
