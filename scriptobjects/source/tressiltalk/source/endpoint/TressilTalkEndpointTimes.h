#pragma once

namespace TressilTalkData {

// The endpoint layer's periods, kept in one place so that tests can shorten them.
class EndpointTimes {
public:
    // The background thread's cycle and the step of every wait for a reply (100 ms).
    static long cycleMilliseconds();
    static void setCycleMilliseconds(long milliseconds);
    // How long a send with a wait looks for a queued target to come up (300 s).
    static long runningWaitSeconds();
    static void setRunningWaitSeconds(long seconds);
    static void reset();
};

}  // namespace TressilTalkData
