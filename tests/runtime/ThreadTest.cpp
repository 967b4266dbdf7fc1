/*
 * Tests the life of a Thread object: its thread waits at a gate from construction until start(),
 * then goes through runInit(), run() and runExit(). RecordingThread notes these steps as text, so
 * order and omissions can be compared in one string. Other cases cover a stop before the start,
 * exceptions leaving the body, a thread the system refuses to create, and joining from the
 * destructor or from the thread itself. Default thread attributes belong to the whole process, so
 * the test that changes them puts them back.
 */
#include "Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>

using VlObjects::Thread;

namespace {

// Records what the body did, in order.
class RecordingThread : public Thread {
public:
    explicit RecordingThread(
        std::function<void()> work = [] {}, std::function<void()> init = [] {})
        : mWork(std::move(work)), mInit(std::move(init))
    {
    }
    // Stops and joins here because members are destroyed before the base destructor runs; a body
    // still at work would then use a dead mutex and text.
    ~RecordingThread() override
    {
        stop();
        waitForRunExit();
    }
    bool runInit() override
    {
        // Noted before the work, so the step is on record even when mInit throws.
        note("init");
        mInit();
        return true;
    }
    void run() override
    {
        note("run");
        mWork();
    }
    // Makes the state visible in the recorded text: the tests expect plain "exit", so isRunning()
    // must already be false at this point.
    void runExit() override { note(isRunning() ? "exit while running" : "exit"); }
    std::string steps()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mSteps;
    }

private:
    void note(const char* step)
    {
        // The body notes steps on its own thread while a test may be reading them.
        std::lock_guard<std::mutex> guard(mMutex);
        mSteps += mSteps.empty() ? step : std::string(" ") + step;
    }
    std::function<void()> mWork;
    std::function<void()> mInit;
    std::mutex mMutex;
    std::string mSteps;
};

TEST(ThreadTest, RunWaitsBehindTheGateUntilStart)
{
    RecordingThread thread;
    EXPECT_EQ(Thread::kCreated, thread.getStatus());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ("", thread.steps());
    thread.start();
    EXPECT_TRUE(thread.waitForRunExit());
    EXPECT_EQ("init run exit", thread.steps());
    EXPECT_FALSE(thread.isRunning());
    // A normal end leaves the status at kCreated; it tells how things went wrong, not how far the
    // thread has come.
    EXPECT_EQ(Thread::kCreated, thread.getStatus());
    EXPECT_TRUE(thread.waitForRunExit());  // joining again is harmless
}

TEST(ThreadTest, StartOpensTheGateOnceFromAnyThread)
{
    std::atomic<int> runs(0);
    RecordingThread thread([&] { ++runs; });
    std::thread other([&] { thread.start(); });
    other.join();
    thread.start();
    thread.waitForRunExit();
    // The body has already finished, and a further start() must not run it again.
    thread.start();
    EXPECT_EQ(1, runs);
}

TEST(ThreadTest, EscapedExceptionsAreRecordedInTheStatus)
{
    struct Case {
        const char* name;
        std::function<void()> work;
        std::function<void()> init;
        int status;
        const char* steps;
    };
    // An exception from run() still leads to runExit(). One from runInit() skips run() but not
    // runExit(), hence "init exit".
    const Case cases[] = {
        {"returns", [] {}, [] {}, Thread::kCreated, "init run exit"},
        {"allocation failure", [] { throw std::bad_alloc(); }, [] {}, Thread::kEndedByAllocationFailure,
            "init run exit"},
        {"standard exception", [] { throw std::runtime_error("x"); }, [] {}, Thread::kEndedByException,
            "init run exit"},
        {"anything else", [] { throw 7; }, [] {}, Thread::kEndedByException, "init run exit"},
        {"from runInit", [] {}, [] { throw std::logic_error("x"); }, Thread::kEndedByException, "init exit"},
    };
    EXPECT_EQ(-28, Thread::kEndedByAllocationFailure);
    EXPECT_EQ(-29, Thread::kEndedByException);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingThread thread(c.work, c.init);
        thread.start();
        thread.waitForRunExit();
        EXPECT_EQ(c.status, thread.getStatus());
        EXPECT_FALSE(thread.isRunning());
        EXPECT_EQ(c.steps, thread.steps());
    }
}

TEST(ThreadTest, ThreadThatCannotBeCreatedNeverRuns)
{
    pthread_attr_t defaults;
    ASSERT_EQ(0, pthread_getattr_default_np(&defaults));
    pthread_attr_t impossible;
    pthread_attr_init(&impossible);
    // 2 to the power of 46 bytes is 64 TiB of stack, which makes the creation of a thread fail.
    pthread_attr_setstacksize(&impossible, static_cast<size_t>(1) << 46);
    ASSERT_EQ(0, pthread_setattr_default_np(&impossible));
    {
        RecordingThread thread;
        // Put back right after the constructor, so only this one creation sees the impossible
        // size.
        pthread_setattr_default_np(&defaults);
        EXPECT_EQ(Thread::kCreationFailed, thread.getStatus());
        thread.start();
        // With no thread to wait for, the join reports success at once.
        EXPECT_TRUE(thread.waitForRunExit());
        EXPECT_EQ("", thread.steps());
        EXPECT_EQ(Thread::kCreationFailed, thread.getStatus());
    }
    pthread_setattr_default_np(&defaults);
    pthread_attr_destroy(&impossible);
    pthread_attr_destroy(&defaults);
}

TEST(ThreadTest, StoppingOrDestroyingBeforeStartNeverRuns)
{
    std::atomic<int> runs(0);
    {
        RecordingThread thread([&] { ++runs; });
        // The thread is still at the gate. Stopping it there has to win over the later start(), so
        // not even runInit() is noted.
        EXPECT_TRUE(thread.stop());
        thread.start();
        EXPECT_TRUE(thread.waitForRunExit());
        EXPECT_EQ("", thread.steps());
    }
    delete new RecordingThread([&] { ++runs; });
    EXPECT_EQ(0, runs);
}

// These flags live outside the object because runExit() sets them while the object is being
// destroyed.
std::atomic<bool> sExitEntered(false);
std::atomic<bool> sExitFinished(false);

// Leaves stopping and joining to the base destructor. Its last step touches no member,
// so the body may still be in it while the object goes away.
class PlainThread : public Thread {
public:
    void run() override {}
    void runExit() override
    {
        sExitEntered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        sExitFinished = true;
    }
};

TEST(ThreadTest, DestructorJoinsItsThread)
{
    Thread* thread = new PlainThread();
    thread->start();
    // Waits until runExit() has been entered, so that the delete falls into its 30 ms sleep. A
    // destructor that did not join would return with sExitFinished still false.
    while (!sExitEntered)
        std::this_thread::yield();
    delete thread;
    EXPECT_TRUE(sExitFinished);
}

TEST(ThreadTest, JoiningFromTheThreadItselfRefuses)
{
    // -1 means the body never got as far as trying, 0 that the join was refused.
    std::atomic<int> joined(-1);
    RecordingThread* self = nullptr;
    RecordingThread thread([&] { joined = self->waitForRunExit() ? 1 : 0; });
    // Set before start(); the gate keeps the body from reading the pointer earlier.
    self = &thread;
    thread.start();
    thread.waitForRunExit();
    EXPECT_EQ(0, joined);
}

TEST(ThreadTest, SleepWaitsAtLeastTheTime)
{
    const auto before = std::chrono::steady_clock::now();
    Thread::sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
}

}  // namespace
