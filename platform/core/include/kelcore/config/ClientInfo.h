#pragma once

#include "kelcore/UTF16String.h"

namespace kelcore::config {

// Who the running application is, as it tells the core library at start.
UTF16String GetClientName();
UTF16String GetClientVersion();
// Host side, at start.
void SetClientInfo(UTF16String name, UTF16String version);

}  // namespace kelcore::config
