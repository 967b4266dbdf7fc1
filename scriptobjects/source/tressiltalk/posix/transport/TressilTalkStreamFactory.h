#pragma once
#include "BaseInterAppStream.h"

namespace TressilTalkUtils {

// Opens a stream under name, or when that is taken and the name carries no instance,
// under the first free of its instances 1 to 8. Null for an empty name or when none is
// free. The caller owns the stream.
BaseInterAppStream* createNextAvailableInterAppStream(const VlObjects::SoString& name);

}  // namespace TressilTalkUtils
