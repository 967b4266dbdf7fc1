#pragma once
#include "SoString.h"
#include "Thread.h"

#include <atomic>

namespace VlObjects {

// Runs the messaging set-up (context and its thread, launch parameters) once, on the
// calling thread or on a thread of its own so that the host need not wait for the registry.
class TressilTalkSetupThread : public Thread {
public:
    explicit TressilTalkSetupThread(const SoString& name);
    ~TressilTalkSetupThread() override;

    void run() override;
    SoString getError() const;
    bool isFinished() const { return mFinished.load(); }

    static bool startSetupThread(const SoString& name);
    static bool runSetup(const SoString& name);
    static bool isSetupThreadRunning();
    static bool syncWithSetupThread();
    // Back to "not set up", for the shut-down.
    static void resetSetupState();

private:
    static void runLocked(const SoString& name, SoString& error);
    static void saveSetupTime();

    SoString mName;
    SoString mError;
    std::atomic<bool> mFinished;
};

}  // namespace VlObjects
