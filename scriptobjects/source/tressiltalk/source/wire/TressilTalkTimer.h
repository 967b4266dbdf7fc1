#pragma once
#include "SoHeap.h"

namespace TressilTalkUtils {

// A start time in UTC milliseconds, and the time passed since.
class Timer : public VlObjects::SoHeap {
public:
    Timer();
    ~Timer() override;

    double getStartTime() const { return mStart; }
    double elapsedMilliSeconds() const;
    void restart();

private:
    double mStart;
};

}  // namespace TressilTalkUtils
