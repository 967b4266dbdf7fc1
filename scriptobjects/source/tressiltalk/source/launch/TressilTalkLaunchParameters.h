#pragma once
#include "SoString.h"

namespace TressilTalkUtils {

// In a launched application: the launch parameters its launcher holds for it. params is
// emptied first and stays empty when no launcher holds any. False for an empty
// specifier, without a ping stream, or when parameters were announced but did not come.
bool getLaunchParameters(const VlObjects::SoString& specifier, VlObjects::SoString& params);

// The endpoint at which the application of specifier takes its launch parameters: app,
// version and locale, lowered, and "#launchparams".
VlObjects::SoString getLaunchMsgQueueName(const VlObjects::SoString& specifier);

// The names of the hand-over for the application specifier: the endpoint a launcher
// holds while parameters wait ("...#haslaunchparams"), and the endpoint of the process
// with the id pid (application name, "#", pid).
VlObjects::SoString getLaunchFlagName(const VlObjects::SoString& specifier);
VlObjects::SoString getLaunchProcessEndpointName(const VlObjects::SoString& specifier, unsigned long pid);

// How long getLaunchParameters waits, first on the process's own endpoint, then on the
// application's queue endpoint; kept here so that tests can shorten them.
class LaunchParameterWaits {
public:
    static long processEndpointSeconds();
    static long queueEndpointSeconds();
    static void set(long processEndpointSeconds, long queueEndpointSeconds);
    static void reset();
};

}  // namespace TressilTalkUtils
