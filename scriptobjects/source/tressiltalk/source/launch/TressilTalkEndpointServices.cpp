/*
 * Answers for a process without messaging context: false, empty text or null, but true when asked
 * whether a name can be opened. Callers go through get(), which falls back to a static default
 * object, so they need no test for a missing instance, and an installed subclass changes just the
 * operations it overrides. beginLaunchHandOver is the one default that does work: it hands the
 * calling thread's outbox, if there is one, to the queued hand-over.
 */
#include "TressilTalkEndpointServices.h"

#include "TressilTalkLaunchOutbox.h"
#include "TressilTalkQueuedLaunchHandOver.h"

#include <atomic>

namespace TressilTalkUtils {

namespace {

EndpointServices gWithoutContext;
std::atomic<EndpointServices*> gEndpointServices {nullptr};

}  // namespace

EndpointServices::~EndpointServices() {}

bool EndpointServices::hasSharedContext()
{
    return false;
}

VlObjects::SoString EndpointServices::getSharedAppName()
{
    return VlObjects::SoString();
}

bool EndpointServices::getProbeIdentity(VlObjects::SoString&, unsigned long&)
{
    return false;
}

bool EndpointServices::probe(
    const VlObjects::SoString&, const VlObjects::SoString&, const VlObjects::SoString&, unsigned long)
{
    return false;
}

VlObjects::SoString EndpointServices::pingStatus(const VlObjects::SoString&)
{
    return VlObjects::SoString();
}

VlObjects::SoString EndpointServices::threadPing(
    const VlObjects::SoString&, const VlObjects::SoString&, long, const VlObjects::SoString&)
{
    return VlObjects::SoString();
}

void EndpointServices::appendContextDiagnostics(VlObjects::SoString&, const VlObjects::SoString&) {}

void EndpointServices::appendThreadDiagnostics(VlObjects::SoString&, const VlObjects::SoString&) {}

void EndpointServices::clearPingKey(const VlObjects::SoString&) {}

VlObjects::SoString EndpointServices::getMainEndpointName()
{
    return VlObjects::SoString();
}

LaunchHandOver* EndpointServices::beginLaunchHandOver(
    const VlObjects::SoString& target, const VlObjects::SoString& params)
{
    const TressilTalkData::LaunchOutbox* outbox = TressilTalkData::LaunchOutbox::current();
    // The hand-over keeps a reference to this outbox, so launched() has to be called while the
    // outbox still lives.
    return outbox != nullptr ? TressilTalkData::QueuedLaunchHandOver::begin(*outbox, target, params) : nullptr;
}

bool EndpointServices::hasPingStream()
{
    return false;
}

bool EndpointServices::canOpen(const VlObjects::SoString&)
{
    return true;
}

BaseInterAppStream* EndpointServices::openLocalStream(const VlObjects::SoString&)
{
    return nullptr;
}

EndpointServices& EndpointServices::get()
{
    EndpointServices* services = gEndpointServices.load();
    // The pointer is loaded once and then tested, so a set() in between cannot turn the result
    // into null. A caller keeping the reference stays with the old instance, which must therefore
    // outlive its use.
    return services != nullptr ? *services : gWithoutContext;
}

void EndpointServices::set(EndpointServices* services)
{
    gEndpointServices.store(services);
}

}  // namespace TressilTalkUtils
