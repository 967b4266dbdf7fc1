#pragma once
#include "SoString.h"

// The messaging system's wall clock: message timestamps, expiry and the times in
// diagnostics all read it.
namespace TressilTalkUtils {

// Whole seconds since 1970 (UTC), on the clock of the platform utilities.
long getTimeSeconds();
// The time (now for null) as local "%H:%M:%S".
VlObjects::SoString getTimeString(const long* seconds);

}  // namespace TressilTalkUtils
