#pragma once

namespace TressilTalkUtils {

// The processes this process launched, each known by its id together with its start
// time, so that an id the system has given to another process since is not taken for
// the launched one. Exited children are reaped here.
class ProcessTable {
public:
    static void recordLaunch(int pid);
    // Alive and not a zombie; for a launched process, also started when it was.
    static bool isAlive(unsigned long pid);
    // Reaps every launched process that has exited.
    static void reapExited();
    // The start time of pid in clock ticks since boot; 0 when there is no such process.
    static unsigned long long startTime(int pid);
};

}  // namespace TressilTalkUtils
