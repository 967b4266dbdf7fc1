#pragma once

namespace KVR::DOM {

// Runs the host's event loop in short slices until the host reports the operation complete.
// False when it did not within the limit, or when a slice ended early (the script was asked to
// stop, or the event queue failed).
bool WaitForOperationComplete(unsigned int limitMilliseconds);

}  // namespace KVR::DOM
