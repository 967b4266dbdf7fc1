/*
 * Empty log hooks: both return without looking at their arguments.
 */
#include "TressilTalkLog.h"

namespace TressilTalkUtils {

void logText(const VlObjects::SoString&) {}

void logMessage(const char*, const VlObjects::TressilTalk::Message&, bool) {}

}  // namespace TressilTalkUtils
