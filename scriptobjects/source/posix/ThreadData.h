#pragma once
#include "SoHeap.h"

#include <pthread.h>

namespace VlObjects {

// Private synchronisation data of a worker thread: its start gate and the bookkeeping
// of joining it.
//
// The gate starts closed and changes state once: opened by start, or cancelled when
// the thread is stopped or joined before it was ever started. The thread body waits at
// the gate and learns which of the two happened.
class ThreadData : public SoHeap {
public:
    ThreadData();
    ~ThreadData() override;
    ThreadData(const ThreadData&) = delete;
    ThreadData& operator=(const ThreadData&) = delete;

    // Both answer true when they changed the closed gate.
    bool openGate();
    bool cancelGate();
    bool isGateClosed();
    // Blocks while the gate is closed; true when it was opened, false when cancelled.
    bool passGate();

    // Joins the thread once, whoever asks and however often; a gate still closed is
    // cancelled first, so that joining can never wait for a start that will not come.
    void join(pthread_t thread);

private:
    enum GateState { kClosed, kOpen, kCancelled };
    bool leaveClosed(GateState state);

    pthread_mutex_t mGateMutex;
    pthread_cond_t mGateChanged;
    GateState mGateState;
    pthread_mutex_t mJoinMutex;
    bool mJoined;
};

}  // namespace VlObjects
