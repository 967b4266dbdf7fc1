#include "ScriptEnv.h"

#include "CallFailure.h"
#include "VlCore/CallDiagnostics.h"

#include "kelcore/messaging/Station.h"
#include "kelcore/messaging/TypedMessage.h"
#include "yrl/ApplicationMessages.h"
#include "yrl/Stations.h"

namespace KVR::Engine {

kelcore::UTF16String const kScriptEngineName = u"main";

// The one environment; only the statics of ScriptEnv set it.
ScriptEnv* sScriptEnvSingleton = nullptr;

void ScriptEnv::Initialize()
{
    if (!sScriptEnvSingleton)
        sScriptEnvSingleton = new ScriptEnv;
    // The core's words on a failed call (a member borrowed onto another class) join the object
    // model's own in the host log.
    VlCore::SetCallDiagnosticSink(&ReportCallFailure);
}

ScriptEnv& ScriptEnv::Get()
{
    Initialize();
    return *sScriptEnvSingleton;
}

void ScriptEnv::Terminate()
{
    ScriptEnv* const environment = sScriptEnvSingleton;
    sScriptEnvSingleton = nullptr;
    delete environment;
}

ScriptEnv::ScriptEnv() : mEngineCreated(false), mReady(false)
{
    mEngine.reset(new ScriptEngine(kScriptEngineName));
    mEngineCreated = true;
    kelcore::messaging::AddListener(YRL::kStation_Idle, this);
}

ScriptEnv::~ScriptEnv()
{
    mEngineCreated = false;
    mEngine.reset();
    kelcore::messaging::RemoveListener(YRL::kStation_Idle, this);
}

void ScriptEnv::ListenToMessage(kelcore::messaging::Message const& message)
{
    if (kelcore::messaging::MessageCast<YRL::ApplicationIdleMessage>(message))
        OnIdle();
}

void ScriptEnv::ExecuteDelayedScriptFile()
{
    mEngine->ProcessVorlangFile(mDelayedScriptFile);
}

void ScriptEnv::OnIdle()
{
    // Only the first idle message matters; leaving first also keeps a delayed script that pumps
    // the event loop from coming back here.
    kelcore::messaging::RemoveListener(YRL::kStation_Idle, this);
    if (mReady)
        return;
    mReady = true;
    if (mDelayedScriptFile.empty())
        return;
    kelcore::UTF16String const path = mDelayedScriptFile;
    mDelayedScriptFile.clear();
    // The script may end the environment; the engine wrapper stays for the run.
    boost::intrusive_ptr<ScriptEngine> const engine = mEngine;
    engine->ProcessVorlangFile(path);
}

}  // namespace KVR::Engine
