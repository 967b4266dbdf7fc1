#pragma once
#include "SoString.h"

namespace VlObjects {
class TressilTalkConnector;
}

namespace TressilTalkUtils {

// A registry connector of kind ("XRD"; empty and "default" mean "XRD") for the
// application name, or null for another kind, a connector that is not good, or one whose
// construction failed. The caller owns it.
VlObjects::TressilTalkConnector* createConnector(
    const VlObjects::SoString& applicationName, const VlObjects::SoString& kind);

}  // namespace TressilTalkUtils
