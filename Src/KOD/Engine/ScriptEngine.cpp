/*
 * Runs script text in a named engine and publishes script objects as its globals. Setup finds the
 * engine by name, or creates and equips one, then attaches a Global component; registration and
 * lookup go through that component, evaluation through the engine. A broadcaster listener nulls
 * the engine pointer when the engine is deleted, so methods test it before use.
 */
#include "ScriptEngine.h"

#include <string>

#include "DebuggerBackend.h"
#include "Global.h"
#include "VlCore/Error.h"
#include "VlCore/LiveObject.h"
#include "VlCore/String.h"
#include "VlCore/Variant.h"
#include "VlScript/Engine.h"
#include "VlScript/FileDisp.h"
#include "VlScript/LiveAPI.h"
#include "filesupport/File.h"
#include "kelcore/utility/StringConversion.h"

namespace KVR::Engine {

kelcore::UTF16String const kReceiveHookScript = u"TressilTalk.onReceive = function(iac) {return eval(iac.body);}\n";

namespace {

constexpr std::uint32_t kNewEngineType = 0x10000;
constexpr std::uint32_t kProcessFlags = 1;
constexpr int kDebugLevel = 1;

kelcore::UTF16String const kEngineNotInitialized = u"Engine not initialized!";

VlCore::LiveObject* GlobalObjectOf(VlScript::Engine* engine)
{
    auto* const live = static_cast<VlScript::LiveAPI*>(engine->getInterface(VlScript::kLiveAPI));
    return live ? live->getGlobal() : nullptr;
}

}  // namespace

ScriptEngine::ScriptEngine(kelcore::UTF16String const& name)
    : mImplEngine(nullptr), mGlobal(nullptr), mFileDispatcher(nullptr), mDebugger(nullptr), mEngineWatch(*this)
{
    // Listening starts before the engine pointer is set, so a later deletion of that engine cannot
    // go unnoticed.
    VlCore::Broadcaster::get().addListener(&mEngineWatch);
    InitializeVorlang(name);
}

ScriptEngine::~ScriptEngine()
{
    DestroyVorlang();
    if (mDebugger) {
        // The backend lets go of every engine it served when it goes.
        VN::DeleteDebuggerBackend(mDebugger);
    }
    if (mFileDispatcher) {
        // The dispatcher is detached only from an engine that still exists and still uses it; one
        // that somebody else installed stays.
        if (mImplEngine && mImplEngine->getFileDispatcher() == mFileDispatcher)
            mImplEngine->setFileDispatcher(nullptr);
        delete mFileDispatcher;
    }
    // Removed last, so that an engine deleted during the steps above still clears the pointer they
    // test.
    VlCore::Broadcaster::get().removeListener(&mEngineWatch);
}

void ScriptEngine::InitializeVorlang(kelcore::UTF16String const& name)
{
    DestroyVorlang();  // a wrapper set up again lets go of its earlier component first
    VlCore::String const engineName(name);
    mImplEngine = VlScript::Engine::findEngine(engineName);
    if (!mImplEngine) {
        mImplEngine = VlScript::Engine::createEngine(kNewEngineType);
        if (!mImplEngine)
            return;
        mImplEngine->setName(engineName);
        mFileDispatcher = new VlScript::FileDisp;
        mImplEngine->setFileDispatcher(mFileDispatcher);
        // Without the messaging script classes the hook fails; that leaves no error behind.
        if (mImplEngine->evaluate(VlCore::String(kReceiveHookScript), nullptr, 0) != 0)
            mImplEngine->clearError();
        mDebugger = VN::AttachDebuggerBackend(mImplEngine);
        mImplEngine->setDebugLevel(kDebugLevel);
    }
    if (VlCore::LiveObject* const global = GlobalObjectOf(mImplEngine)) {
        // The reference that comes with new is this wrapper's own; DestroyVorlang gives it up with
        // release().
        mGlobal = new Global;
        global->addComponent(mGlobal);
    }
}

kelcore::UTF16String ScriptEngine::ProcessVorlang(kelcore::UTF16String const& script)
{
    if (!mImplEngine)
        return kEngineNotInitialized;
    if (script.empty())
        return {};
    VlCore::Variant result;
    if (mImplEngine->evaluate(VlCore::String(script), &result, kProcessFlags) == 0 && mImplEngine->succeeded())
        return result.toString().str();
    // The text is copied out before clearError resets the engine's error.
    kelcore::UTF16String const text = mImplEngine->getLastError().getFullText().str();
    mImplEngine->clearError();
    return text;
}

kelcore::UTF16String ScriptEngine::ProcessVorlangFile(kelcore::UTF16String const& path)
{
    std::string bytes;
    if (!path.empty()) {
        kelcore::filesupport::File const file(path);
        // A failed read may leave part of the file in the buffer; clearing it keeps half a script
        // from running. Without an engine the answer is still kEngineNotInitialized, as
        // ProcessVorlang tests that before the empty text.
        if (file.Exists() && !file.ReadAllBytes(bytes))
            bytes.clear();
    }
    return ProcessVorlang(kelcore::utility::UTF8to16(bytes));
}

void ScriptEngine::RegisterScriptObject(kelcore::UTF16String const& name, boost::intrusive_ptr<ScriptObject> object)
{
    if (mGlobal)
        mGlobal->RegisterScriptObject(name, std::move(object));
}

void ScriptEngine::UnregisterScriptObject(kelcore::UTF16String const& name)
{
    if (mGlobal)
        mGlobal->UnregisterScriptObject(name);
}

boost::intrusive_ptr<ScriptObject> ScriptEngine::GetScriptObject(kelcore::UTF16String const& dottedName) const
{
    return mGlobal ? mGlobal->GetScriptObject(dottedName) : nullptr;
}

void ScriptEngine::RegisterComponent(VlCore::LiveComponent* component, VlCore::LiveObject* object)
{
    // With neither an object nor an engine that has a global object, the component is not added
    // anywhere.
    if (!object && mImplEngine)
        object = GlobalObjectOf(mImplEngine);
    if (object)
        object->addComponent(component);
}

void ScriptEngine::StopEngine()
{
    if (mImplEngine)
        mImplEngine->stop();
}

void ScriptEngine::DestroyVorlang()
{
    Global* const global = mGlobal;
    if (!global)
        return;
    // Cleared before the component is taken out, so a repeated or nested call returns early and
    // release() runs once per component. That release happens even when the engine is already
    // gone.
    mGlobal = nullptr;
    if (mImplEngine) {
        if (VlCore::LiveObject* const object = GlobalObjectOf(mImplEngine))
            object->removeComponent(global);
    }
    global->release();
}

void ScriptEngine::EngineWatch::notify(std::uint32_t notice, void* data)
{
    // Notices about other engines are ignored. Only the engine pointer is dropped here; the global
    // component stays until DestroyVorlang.
    if (notice != VlCore::kNoticeEngineDeleted || data != mOwner.mImplEngine)
        return;
    mOwner.mImplEngine = nullptr;
}

}  // namespace KVR::Engine
