#pragma once
// Process services of the core: its lock, clock, sleeping, callbacks and the context hook.
#include <cstdint>
#include "VlCore/String.h"

namespace VlCore {

// Serialises access to the core across threads; recursive.
class Lock {
public:
    Lock();
    ~Lock();
    Lock(Lock const&) = delete;
    Lock& operator=(Lock const&) = delete;
};

struct Time {
    static std::uint32_t getTicks();  // 1/60 s since the core started
    static std::int64_t getUTCMilliseconds();
};

struct Thread {
    static void sleep(unsigned milliseconds);
};

// What the core asks of the program around it.
class Callbacks {
public:
    virtual ~Callbacks() = default;
    // The file of the script running on this thread ("" when none).
    virtual String getScriptFilePath();
    static Callbacks* get();
};

// A replaceable hook that the engines call while scripts run.
class Context {
public:
    using Callback = void (*)(void* data);
    static Context* get();
    void setCallback(Callback callback, void* data)
    {
        mCallback = callback;
        mData = data;
    }
    Callback getCallback() const { return mCallback; }
    void* getCallbackData() const { return mData; }
    void call()
    {
        if (mCallback)
            mCallback(mData);
    }

    // A check with the running engine (a VlScript::Engine) on the same schedule; an answer of
    // 0 ends the running script.
    using Check = int (*)(void* data, void* engine);
    void setCheck(Check check, void* data)
    {
        mCheck = check;
        mCheckData = data;
    }
    Check getCheck() const { return mCheck; }
    void* getCheckData() const { return mCheckData; }
    int check(void* engine) { return mCheck ? mCheck(mCheckData, engine) : 1; }
    bool hasHooks() const { return mCallback || mCheck; }

private:
    Callback mCallback = nullptr;
    void* mData = nullptr;
    Check mCheck = nullptr;
    void* mCheckData = nullptr;
};

}  // namespace VlCore
