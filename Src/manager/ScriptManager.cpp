/*
 * Brings the scripting side of the host up in a fixed order and takes it down again. Start
 * initialises the libraries, makes the engine and the endpoint that feeds it, fills the engine's
 * global object and only then subscribes to the host's stations. Each stage leaves a flag or a
 * pointer behind, and the destructor reads these to decide what to undo. Running a script is
 * passed on to RunScriptInEngine with the engine held here.
 */
#include "ScriptManager.h"

#include <stdexcept>
#include <string>

#include "DebuggerBackend.h"
#include "EndpointNames.h"
#include "GlobalLiveComponent.h"
#include "ScriptEngine.h"
#include "ScriptRun.h"
#include "TressilTalk.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkVorlangHandler.h"
#include "VlCore/InitTerm.h"
#include "VlCore/LiveObject.h"
#include "VlCore/String.h"
#include "VlScript/Engine.h"
#include "VlScript/FileDisp.h"
#include "VlScript/InitTerm.h"
#include "VlScript/LiveAPI.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/messaging/TypedMessage.h"
#include "lt/InstalledPeers.h"
#include "lt/Stations.h"
#include "vcw/Stations.h"
#include "yrl/ApplicationMessages.h"
#include "yrl/Stations.h"

namespace VN {
namespace {

constexpr std::uint32_t kMainEngineType = 0x10000;
char const kMainEngineName[] = "main";

bool IsInstalled(char const* prefix)
{
    return VlObjects::TressilTalk::Specifier(EndpointName(prefix).c_str(), true).isInstalled();
}

}  // namespace

ScriptManager::ScriptManager()
    : mScriptEngine(nullptr)
    , mTressilTalk(nullptr)
    , mFileDispatcher(nullptr)
    , mDebuggerBackend(nullptr)
    , mLibrariesStarted(false)
    , mScriptClassesStarted(false)
    , mSubscribed(false)
{
}

ScriptManager::~ScriptManager()
{
    if (mScriptEngine) {
        mScriptEngine->setDebugger(nullptr);
        mScriptEngine->setFileDispatcher(nullptr);
    }
    if (mFileDispatcher) {
        delete mFileDispatcher;
        mFileDispatcher = nullptr;
    }
    // The endpoint's handler was built on the engine, so the endpoint goes before the engine is
    // released.
    if (mTressilTalk) {
        delete mTressilTalk;
        mTressilTalk = nullptr;
    }
    if (mScriptEngine) {
        mScriptEngine->release();
        mScriptEngine = nullptr;
    }
    if (mDebuggerBackend) {
        DeleteDebuggerBackend(mDebuggerBackend);
        mDebuggerBackend = nullptr;
    }
    if (mScriptClassesStarted)
        VlObjects::TressilTalkLiveObject::InitTerm::exit();
    // The libraries are left in the reverse order of their start, after the engine, the endpoint
    // and the dispatcher are gone.
    if (mLibrariesStarted) {
        VlScript::InitTerm::exit();
        VlCore::InitTerm::exit();
    }
    if (mSubscribed) {
        kelcore::messaging::RemoveListener(YRL::kStation_Idle, this);
        kelcore::messaging::RemoveListener(LT::kStation_ScriptManager, this);
        kelcore::messaging::RemoveListener(VCW::kStation_VCWDBChangeMessages, this);
        // Start created this station, so it is disposed of here; the idle and script-manager
        // stations are only left, not disposed of.
        kelcore::messaging::DisposeStation(VCW::kStation_VCWDBChangeMessages);
    }
}

void ScriptManager::Start()
{
    // Set before the calls: if the second init fails after the first succeeded, the destructor
    // still runs the exits.
    mLibrariesStarted = true;
    bool const started = VlCore::InitTerm::init() && VlScript::InitTerm::init();
    if (!started)
        throw std::runtime_error("the scripting libraries could not be started");

    std::string const name = EndpointName(kHostEndpointPrefix);
    mScriptClassesStarted = true;
    VlObjects::TressilTalkLiveObject::InitTerm::init(VlCore::String(name), true);

    mFileDispatcher = new VlScript::FileDisp;
    mScriptEngine = VlScript::Engine::createEngine(kMainEngineType);
    if (!mScriptEngine)
        throw std::runtime_error("the main script engine could not be created");
    // The endpoint owns its handler from here on.
    mTressilTalk = new VlObjects::TressilTalk(
        name.c_str(), new VlObjects::TressilTalkLiveObject::VorlangHandler(mScriptEngine), true, nullptr);
    mScriptEngine->setFileDispatcher(mFileDispatcher);
    // The global object alone keeps the component, so `app`, `document` and the peer callbacks
    // live as long as the engine.
    auto* const live = static_cast<VlScript::LiveAPI*>(mScriptEngine->getInterface(VlScript::kLiveAPI));
    VlCore::LiveObject* const global = live ? live->getGlobal() : nullptr;
    if (!global)
        throw std::runtime_error("the main script engine has no global object");
    // The component is handed to the global object, then the reference from its creation is
    // released, which leaves no reference held here.
    GlobalLiveComponent* const globals = new GlobalLiveComponent;
    global->addComponent(globals);
    globals->release();
    mScriptEngine->setName(VlCore::String(kMainEngineName));
    // From here on a peer's script message runs its body in this engine and answers its result.
    if (mScriptEngine->evaluate(VlCore::String(KVR::Engine::kReceiveHookScript), nullptr, 0) != 0)
        mScriptEngine->clearError();

    mDebuggerBackend = nullptr;
    mScriptEngine->setDebugger(nullptr);

    // The flags are taken from the peers' specifiers before the subscriptions, so they are set by
    // the time a request reaches ListenToMessage.
    LT::SetIsSRDInstalled(IsInstalled(kSRDHoardexEndpointPrefix));
    LT::SetIsSRDEditorInstalled(IsInstalled(kSRDEditorEndpointPrefix));

    mSubscribed = true;
    kelcore::messaging::AddListener(YRL::kStation_Idle, this);
    kelcore::messaging::AddListener(LT::kStation_ScriptManager, this);
    // The station is created before the listener is added to it. The other two stations are used
    // as they are and must be created before Start, as the bench does ahead of VN::Initialize.
    kelcore::messaging::CreateStation(VCW::kStation_VCWDBChangeMessages);
    kelcore::messaging::AddListener(VCW::kStation_VCWDBChangeMessages, this);
}

void ScriptManager::AttachDebugger()
{
    // Without an engine there is nothing to attach to. A second attach would overwrite the pointer
    // through which the destructor deletes the first backend.
    if (mDebuggerBackend || !mScriptEngine)
        return;
    mDebuggerBackend = AttachDebuggerBackend(mScriptEngine);
}

kelcore::Result ScriptManager::RunScript(ScriptObject const& script) const
{
    // The engine is passed on unchecked; before Start has made it, the pointer is null and the
    // input contract in RunScriptInEngine throws.
    return RunScriptInEngine(mScriptEngine, script);
}

}  // namespace VN
