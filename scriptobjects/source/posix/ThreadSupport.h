#pragma once
#include <pthread.h>

namespace VlObjects {

// The process-wide use counter of the lock and thread services. Every lock and thread
// counts as one user while it exists; the shared recursive mutex attribute lives while
// there is a user, and the thread that raised the count from 0 is taken as the main thread.
class ThreadSupport {
public:
    // Counts one user; true when it was the first.
    static bool countUser();
    // Uncounts one user; true when it was the last. Without users it changes nothing.
    static bool uncountUser();
    static const pthread_mutexattr_t* sharedLockAttributes();
    static bool isMainThread();
};

}  // namespace VlObjects
