#pragma once

#include <string>

namespace KWX {

// The host's version text (8-bit), which peers' endpoint names end with.
std::string GetApplicationVersion();

// Test and start-up hook of this host: the text GetApplicationVersion answers from now on.
void SetApplicationVersion(std::string version);

}  // namespace KWX
