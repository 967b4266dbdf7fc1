/*
 * Holds a thread's start gate and its single join. The gate leaves the closed state once, to open
 * or cancelled; the first call decides and later ones answer false. The join has its own mutex
 * because it is held while the thread ends, and the thread may still need the gate's.
 */
#include "ThreadData.h"

namespace VlObjects {

ThreadData::ThreadData() : mGateState(kClosed), mJoined(false)
{
    pthread_mutex_init(&mGateMutex, nullptr);
    pthread_cond_init(&mGateChanged, nullptr);
    pthread_mutex_init(&mJoinMutex, nullptr);
}

ThreadData::~ThreadData()
{
    pthread_mutex_destroy(&mJoinMutex);
    pthread_cond_destroy(&mGateChanged);
    pthread_mutex_destroy(&mGateMutex);
}

bool ThreadData::leaveClosed(GateState state)
{
    pthread_mutex_lock(&mGateMutex);
    const bool changed = mGateState == kClosed;
    if (changed) {
        mGateState = state;
        pthread_cond_broadcast(&mGateChanged);
    }
    pthread_mutex_unlock(&mGateMutex);
    return changed;
}

bool ThreadData::openGate()
{
    return leaveClosed(kOpen);
}

bool ThreadData::cancelGate()
{
    return leaveClosed(kCancelled);
}

bool ThreadData::isGateClosed()
{
    pthread_mutex_lock(&mGateMutex);
    const bool closed = mGateState == kClosed;
    pthread_mutex_unlock(&mGateMutex);
    return closed;
}

bool ThreadData::passGate()
{
    pthread_mutex_lock(&mGateMutex);
    // The loop is needed because a condition wait may wake without cause.
    while (mGateState == kClosed)
        pthread_cond_wait(&mGateChanged, &mGateMutex);
    const bool opened = mGateState == kOpen;
    pthread_mutex_unlock(&mGateMutex);
    return opened;
}

void ThreadData::join(pthread_t thread)
{
    pthread_mutex_lock(&mJoinMutex);
    // A POSIX thread may be joined once; a second caller waits at the mutex, then finds it done.
    if (!mJoined) {
        // Without this, a thread never started would wait forever and so would the join.
        cancelGate();
        pthread_join(thread, nullptr);
        mJoined = true;
    }
    pthread_mutex_unlock(&mJoinMutex);
}

}  // namespace VlObjects
