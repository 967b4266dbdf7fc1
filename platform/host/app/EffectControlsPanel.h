#pragma once

#include <cstdint>

namespace host {

// The effect-controls panel of the simulated host: its command handler, and the interactive
// titler it shows, which its command 18421 closes. Main thread only.
class EffectControlsPanel {
public:
    // The command that closes the interactive titler.
    static constexpr std::int32_t kCloseTitlerCommand = 18421;

    // Opens the panel and installs the host's reaction to closing the titler.
    static void Open();
    // Closes the panel (its handler goes); the titler is left as it is.
    static void Close();
    static bool IsOpen();
};

}  // namespace host
