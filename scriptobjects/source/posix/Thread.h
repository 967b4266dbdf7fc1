#pragma once
#include "SoLockable.h"

#include <atomic>
#include <pthread.h>

namespace VlObjects {

class ThreadData;

// Base of the worker threads. The constructor creates the thread suspended behind a
// start gate; start() lets it run. The body calls runInit() and run(); an exception
// escaping them is recorded in the status, and runExit() runs in every case.
//
// Owners end a thread by making run() return, then stop() and waitForRunExit(). The
// destructor stops and joins as well, but by then a subclass is already gone, so a
// subclass whose run() loops must end it in its own destructor.
class Thread : public SoLockable {
public:
    enum Status {
        kCreated = 0,
        kCreationFailed = 32,
        kEndedByException = -29,
        kEndedByAllocationFailure = -28,
    };

    Thread();
    ~Thread() override;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void run() = 0;
    // Joins the thread and answers true; false when called on the thread itself.
    // A thread never started is released from its gate without running.
    virtual bool waitForRunExit();
    virtual bool runInit();
    virtual void runExit();
    // Sleeps on the calling thread.
    virtual void wait(unsigned int ms);
    // A thread not yet started is released from its gate without ever running.
    virtual bool stop();
    // Opens the start gate, once, when the thread was created.
    virtual void start();

    int getStatus() const { return mStatus.load(); }
    bool isRunning() const { return mRunning.load(); }

    static void sleep(unsigned int ms);
    // 0 on the main thread, else the calling thread's POSIX id.
    static unsigned long getCurrentID();

    class InitTerm {
    public:
        // True only for the first user of the lock and thread services.
        static bool init();
        // True only for the last.
        static bool exit();
    };

private:
    static void* threadBody(void* thread);

    ThreadData* mThreadData;
    pthread_t mThread;
    std::atomic<int> mStatus;
    std::atomic<bool> mRunning;
};

}  // namespace VlObjects
