/*
 * Joins prefix and version: "mvrworker-" with version "1.2" gives "mvrworker-1.2".
 */
#include "EndpointNames.h"

#include "kwx/ApplicationVersion.h"

namespace VN {

std::string EndpointName(char const* prefix)
{
    return prefix + KWX::GetApplicationVersion();
}

}  // namespace VN
