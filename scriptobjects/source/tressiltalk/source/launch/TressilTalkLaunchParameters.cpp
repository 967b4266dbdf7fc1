/*
 * Fetches launch parameters in the launched process and derives the endpoint names that both sides
 * of the hand-over use. The flag endpoint is tested first: if nobody holds it, no parameters wait
 * and the call succeeds at once. Otherwise the process's own endpoint is tried, then the
 * application's shared queue endpoint, each with its own adjustable wait.
 */
#include "TressilTalkLaunchParameters.h"

#include "BaseInterAppStream.h"
#include "TressilTalkEndpointServices.h"
#include "TressilTalkMessage.h"
#include "TressilTalkSpecifier.h"

#include <unistd.h>

#include <atomic>
#include <memory>

namespace TressilTalkUtils {

namespace {

const long kProcessEndpointSeconds = 10;
const long kQueueEndpointSeconds = 200;
const char* const kFlagSuffix = "haslaunchparams";
const char* const kLaunchParamsSuffix = "launchparams";

std::atomic<long> gProcessEndpointSeconds {kProcessEndpointSeconds};
std::atomic<long> gQueueEndpointSeconds {kQueueEndpointSeconds};

// Takes the parameters sent to name; true with params unchanged when nobody could have
// sent any there (the name is served by someone else).
bool receiveLaunchParams(const VlObjects::SoString& name, VlObjects::SoString& params, long seconds)
{
    std::unique_ptr<BaseInterAppStream> stream(EndpointServices::get().openLocalStream(name));
    if (!stream)
        return true;
    // The wait is in milliseconds, so the default 10 seconds become 10000. A message that is
    // already pending skips it.
    if (!stream->messagePending() && !stream->waitForMessage(seconds * 1000))
        return false;
    if (!stream->receive())
        return false;
    const VlObjects::SoString text = stream->getMessages();
    if (text.length() == 0)
        return false;
    VlObjects::TressilTalk::Message message;
    message.readFromString(text.text());
    // Parameters whose digest does not hold were not sent by our launcher.
    if (message.isRejected() || message.isRefused())
        return false;
    // The sole assignment to params here, so each failure above leaves the caller's value as it
    // was.
    params = message.mBody;
    return true;
}

}  // namespace

long LaunchParameterWaits::processEndpointSeconds()
{
    return gProcessEndpointSeconds.load();
}

long LaunchParameterWaits::queueEndpointSeconds()
{
    return gQueueEndpointSeconds.load();
}

void LaunchParameterWaits::set(long processEndpointSeconds, long queueEndpointSeconds)
{
    // Two separate stores: a reader on another thread may see the new first wait together with the
    // old second one.
    gProcessEndpointSeconds.store(processEndpointSeconds);
    gQueueEndpointSeconds.store(queueEndpointSeconds);
}

void LaunchParameterWaits::reset()
{
    set(kProcessEndpointSeconds, kQueueEndpointSeconds);
}

VlObjects::SoString getLaunchMsgQueueName(const VlObjects::SoString& specifier)
{
    const VlObjects::TressilTalk::Specifier lowered(specifier.text(), false);
    // The second part is passed empty, so specifiers that differ just there share one queue.
    return VlObjects::TressilTalk::Specifier::compose(lowered.appName(), VlObjects::SoString(), lowered.version(),
        lowered.locale(), VlObjects::SoString(kLaunchParamsSuffix));
}

VlObjects::SoString getLaunchFlagName(const VlObjects::SoString& specifier)
{
    // Derived from the queue name, so flag and queue differ in their suffix alone. The launcher
    // opens the flag under this same name, so a change here affects both sides.
    VlObjects::TressilTalk::Specifier flag(getLaunchMsgQueueName(specifier).text(), false);
    flag.setSuffix(VlObjects::SoString(kFlagSuffix));
    return flag;
}

VlObjects::SoString getLaunchProcessEndpointName(const VlObjects::SoString& specifier, unsigned long pid)
{
    VlObjects::SoString name(VlObjects::TressilTalk::Specifier(specifier.text(), false).appName());
    name << '#' << pid;
    return name;
}

bool getLaunchParameters(const VlObjects::SoString& specifier, VlObjects::SoString& params)
{
    params.assign("");
    EndpointServices& services = EndpointServices::get();
    if (specifier.length() == 0 || !services.hasPingStream())
        return false;
    // A name that can be opened is served by nobody, so no launcher holds the flag.
    if (services.canOpen(getLaunchFlagName(specifier)))
        return true;
    const VlObjects::SoString queue = getLaunchMsgQueueName(specifier);
    const VlObjects::SoString processEndpoint
        = getLaunchProcessEndpointName(specifier, static_cast<unsigned long>(getpid()));
    // A failed first attempt may use up its whole wait before the queue is tried. By default that
    // makes 10 + 200 = 210 seconds at most in the two waits, below the 300 seconds a launch
    // message lives.
    if (receiveLaunchParams(processEndpoint, params, LaunchParameterWaits::processEndpointSeconds()))
        return true;
    return receiveLaunchParams(queue, params, LaunchParameterWaits::queueEndpointSeconds());
}

}  // namespace TressilTalkUtils
