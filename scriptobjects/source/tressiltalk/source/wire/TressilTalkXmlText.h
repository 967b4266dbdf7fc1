#pragma once
#include "SoString.h"

namespace TressilTalkUtils {

// text as XML character data (or, with forAttribute, as a quoted attribute value) that
// reads back as the same characters: markup characters become references, and so do the
// white-space characters a parser would otherwise normalise. Bytes that XML cannot carry
// (control characters, malformed UTF-8, U+FFFE and U+FFFF) become U+FFFD.
VlObjects::SoString xmlEscaped(const VlObjects::SoString& text, bool forAttribute);

}  // namespace TressilTalkUtils
