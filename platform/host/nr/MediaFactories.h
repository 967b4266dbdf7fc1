#pragma once

namespace NR {

// Registers the media layer's factory classes with the core library's class registry, as the
// host does when it starts; unregistering takes them away again (a host without them).
void RegisterMediaFactories();
void UnregisterMediaFactories();

}  // namespace NR
