#pragma once
#include "SoString.h"

namespace TressilTalkUtils {

// The file an alias (a symbolic link) points to, following chains; the path unchanged
// when it is no alias, is longer than 1024 bytes, or cannot be resolved.
VlObjects::SoString resolveAlias(const VlObjects::SoString& path);

}  // namespace TressilTalkUtils
