#pragma once
#include "SoString.h"
#include "TressilTalk.h"

// The messaging layer's log hooks, from the wire up; they record nothing.
namespace TressilTalkUtils {

void logText(const VlObjects::SoString& text);
void logMessage(const char* label, const VlObjects::TressilTalk::Message& message, bool withBody);

}  // namespace TressilTalkUtils
