/*
 * Builds the registry connector for an application and hands it out only when it reports itself
 * good; a refused kind, a std::exception or a bad connector ends in null.
 */
#include "TressilTalkConnectorFactory.h"

#include "TressilTalkLog.h"
#include "XRDConnector.h"

#include <exception>

namespace TressilTalkUtils {

VlObjects::TressilTalkConnector* createConnector(
    const VlObjects::SoString& applicationName, const VlObjects::SoString& kind)
{
    if (kind.length() != 0 && kind.compare("default") != 0 && kind.compare("XRD") != 0)
        return nullptr;
    VlObjects::XRDConnector* connector = nullptr;
    try {
        connector = new VlObjects::XRDConnector(applicationName, true, VlObjects::XRDConnector::kOrrinDomain);
        if (connector->isGood())
            return connector;
    } catch (const std::exception& thrown) {
        // A registry that cannot be opened leaves the process without a connector.
        VlObjects::SoString line("registry connector failed: ");
        line << thrown.what();
        TressilTalkUtils::logText(line);
    }
    // Reached with null when the constructor threw, which delete accepts, or with a connector that
    // is not good and would otherwise leak.
    delete connector;
    return nullptr;
}

}  // namespace TressilTalkUtils
