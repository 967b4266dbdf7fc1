#pragma once

// Time values of the messaging system.
namespace TressilTalkUtils {

// Whole seconds since 1970 (UTC), on the clock of the platform utilities.
long getTimeSeconds();

}  // namespace TressilTalkUtils
