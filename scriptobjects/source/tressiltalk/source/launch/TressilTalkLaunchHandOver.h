#pragma once
#include "SoHeap.h"

namespace TressilTalkUtils {

// The launch parameters of one launch, queued on the main endpoint. Deleting it before
// launched() means the launch failed: what would have followed the launch is dropped.
class LaunchHandOver : public VlObjects::SoHeap {
public:
    ~LaunchHandOver() override;
    // The launched process's id: its own parameter message can now be addressed.
    virtual void launched(unsigned long pid) = 0;
};

}  // namespace TressilTalkUtils
