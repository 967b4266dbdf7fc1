#pragma once
#include "SoString.h"

namespace TressilTalkUtils {

// Reads one diagnostics line, path ";" flag ";" label ";" value ";", which ends at a line
// feed or the end of the text. Answers the start of the next line (or the end of the
// text), or null for a malformed line.
const char* parseInfoLine(const char* line, VlObjects::SoString& path, VlObjects::SoString& label,
    VlObjects::SoString& value, bool& hasChildren);

}  // namespace TressilTalkUtils
