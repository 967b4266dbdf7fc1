/*
 * Runs a subclass's body on a POSIX thread that is created at once but waits at the gate in
 * ThreadData. Starting opens the gate and stopping cancels it; threadBody then goes through the
 * run steps or leaves without them. Status and running flag are atomic because the worker writes
 * them while others read.
 */
#include "Thread.h"

#include "ObjectLock.h"
#include "ThreadData.h"
#include "ThreadSupport.h"

#include <cerrno>
#include <ctime>
#include <cxxabi.h>
#include <new>

namespace VlObjects {

namespace {

// Runs one step of the body so that no exception leaves the thread.
template <class Step>
void guarded(std::atomic<int>& status, Step step)
{
    try {
        step();
    } catch (abi::__forced_unwind&) {
        throw;  // thread cancellation must unwind
    } catch (const std::bad_alloc&) {
        status = Thread::kEndedByAllocationFailure;
    } catch (...) {
        status = Thread::kEndedByException;
    }
}

}  // namespace

// The new thread may be in threadBody before the subclass is constructed; the gate holds it back
// from the virtual calls.
Thread::Thread() : mThreadData(new ThreadData()), mThread(), mStatus(kCreated), mRunning(false)
{
    ThreadSupport::countUser();
    if (pthread_create(&mThread, nullptr, &Thread::threadBody, this) != 0)
        mStatus = kCreationFailed;
}

Thread::~Thread()
{
    // The join has to come before the delete, as the thread still uses the gate.
    Thread::stop();
    Thread::waitForRunExit();
    delete mThreadData;
    ThreadSupport::uncountUser();
}

void* Thread::threadBody(void* thread)
{
    Thread* self = static_cast<Thread*>(thread);
    // Set while still waiting at the gate, so it does not prove that run() has begun.
    self->mRunning = true;
    if (!self->mThreadData->passGate()) {
        self->mRunning = false;
        return nullptr;
    }
    guarded(self->mStatus, [self] {
        self->runInit();
        self->run();
    });
    self->mRunning = false;
    // Guarded separately, so it follows even a failed run; an exception here replaces the earlier
    // status.
    guarded(self->mStatus, [self] { self->runExit(); });
    return nullptr;
}

bool Thread::waitForRunExit()
{
    if (mStatus == kCreationFailed)
        return true;
    // A thread cannot join itself.
    if (pthread_equal(pthread_self(), mThread))
        return false;
    mThreadData->join(mThread);
    return true;
}

bool Thread::runInit()
{
    return true;
}

void Thread::runExit() {}

void Thread::wait(unsigned int ms)
{
    sleep(ms);
}

bool Thread::stop()
{
    ObjectLock guard(this);
    // This has no effect on a body already past the gate.
    mThreadData->cancelGate();
    return true;
}

void Thread::start()
{
    if (mStatus != kCreationFailed)
        mThreadData->openGate();
}

void Thread::sleep(unsigned int ms)
{
    // 1500 ms becomes 1 s and 500000000 ns, which keeps the second field below one second as
    // nanosleep demands.
    timespec remaining {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // After a signal, the sleep goes on with the time left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {}
}

unsigned long Thread::getCurrentID()
{
    return ThreadSupport::isMainThread() ? 0 : static_cast<unsigned long>(pthread_self());
}

bool Thread::InitTerm::init()
{
    return ThreadSupport::countUser();
}

bool Thread::InitTerm::exit()
{
    return ThreadSupport::uncountUser();
}

}  // namespace VlObjects
