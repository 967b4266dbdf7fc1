#pragma once

namespace host {

// The timeline's smart trim switch, smart mix and its options, as reactions to their commands.
void InstallSmartFeatureReactions();
// Whether the smart mixer's options dialog was opened since the host started.
bool SmartMixerShown();

}  // namespace host
