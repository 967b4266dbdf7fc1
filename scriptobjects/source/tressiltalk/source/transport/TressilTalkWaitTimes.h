#pragma once

namespace TressilTalkData {

// The messaging layer's long waits, kept in one place so that tests can shorten them.
class WaitTimes {
public:
    // How long a post to another process may take before it is given up (10 seconds).
    static double sendTimeoutSeconds();
    static void setSendTimeoutSeconds(double seconds);
    // The length of one second of a ping's wait, in milliseconds (1000).
    static long pingSecondMilliseconds();
    static void setPingSecondMilliseconds(long milliseconds);
    // Back to the values above.
    static void reset();
};

}  // namespace TressilTalkData
