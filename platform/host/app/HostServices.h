#pragma once

namespace host {

// The simulated host's services around the project: preferences, the program monitor and its
// player, the preset library, ready-made content, the UI's modes, the module factories and the
// performance data. Started and stopped with the host.
class HostServices {
public:
    static void Start();
    static void Stop();
};

}  // namespace host
