#pragma once

namespace YRL {

// The application's idle station: ApplicationIdleMessage is broadcast on it whenever the
// host's event loop has nothing else to do.
inline char const* const kStation_Idle = "YRL.Idle";

}  // namespace YRL
