#pragma once

namespace KVR::DOM {

// Tells the host that a text or style property of the title being edited changed.
void TellTextAndStyleChanged();

}  // namespace KVR::DOM
