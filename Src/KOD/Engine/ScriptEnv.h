#pragma once

#include <boost/intrusive_ptr.hpp>

#include "ScriptEngine.h"
#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"

namespace KVR::Engine {

// The name of the engine the object model lives in.
extern kelcore::UTF16String const kScriptEngineName;

// The object model's process-wide environment: its engine wrapper, and readiness, which comes
// with the host's first idle message after the environment was made.
class ScriptEnv : public kelcore::messaging::Listener {
public:
    // Creates the environment when there is none.
    static void Initialize();
    // The environment, created on first use.
    static ScriptEnv& Get();
    // Deletes the environment, if any.
    static void Terminate();

    ~ScriptEnv() override;

    void ListenToMessage(kelcore::messaging::Message const& message) override;

    boost::intrusive_ptr<ScriptEngine> GetScriptEngine() const { return mEngine; }
    bool IsReady() const { return mReady; }
    // A script file to run on the first idle message; empty for none.
    void SetDelayedScriptFile(kelcore::UTF16String const& path) { mDelayedScriptFile = path; }
    // Runs the delayed script file now; its result is dropped.
    void ExecuteDelayedScriptFile();

private:
    ScriptEnv();
    void OnIdle();

    bool mEngineCreated;
    bool mReady;
    boost::intrusive_ptr<ScriptEngine> mEngine;
    kelcore::UTF16String mDelayedScriptFile;
};

}  // namespace KVR::Engine
