#pragma once

namespace KVR::UTIL {

// Keeps the host's main-thread event loop running for about that many milliseconds (resolution
// 1/60 s): takes pending events one per pass without waiting and dispatches them. Ends early
// when the event queue reports an error or the running script is asked to stop. Never sleeps.
void WaitForTime(unsigned int milliseconds);

}  // namespace KVR::UTIL
