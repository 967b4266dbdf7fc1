#pragma once

namespace VlObjects {

// The backend's waits, in one place so that tests can shorten them.
struct IDEBackendWaits {
    static long launchWaitMilliseconds();     // for a launched debugger to come up: 120000
    static long launchPollMilliseconds();     // between checks while it comes up: 1000
    static unsigned long idleMilliseconds();  // one idle round of the break loop: 50
    static unsigned long aliveCheckTicks();   // between checks that the debugger runs: 50

    static void set(long launchWait, long launchPoll, unsigned long idle, unsigned long aliveTicks);
    static void reset();
};

}  // namespace VlObjects
