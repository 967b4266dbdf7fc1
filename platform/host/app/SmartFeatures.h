#pragma once

namespace host {

// The timeline's smart trim switch and smart mix, as reactions to their commands.
void InstallSmartFeatureReactions();

}  // namespace host
