#pragma once

namespace NR {

// The factories that list the host's video filters and its transitions, registered with the
// core library's class registry as the host does when it starts.
void RegisterModuleFactories();
void UnregisterModuleFactories();

}  // namespace NR
