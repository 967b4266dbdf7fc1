#pragma once
// Polymorphic classes here have their key functions in EngineTypes.cpp, which is compiled with
// RTTI, so that their virtual tables carry type information for code outside this folder.
#include "VlScript/Engine.h"
#include "VlScript/LiveAPI.h"
#include "VlScript/DebugAPI.h"
#include "VlScript/ParserAPI.h"
#include "js/LiveRealmCache.h"
#include "js/Runtime.h"

namespace VlScript {

// The engine's global object as native code sees it; components added to it supply globals.
class GlobalLiveObject : public VlCore::LiveObject {
public:
    GlobalLiveObject() : VlCore::LiveObject("global") {}

protected:
    ~GlobalLiveObject() override;
};

class DebugSession;

// Frees a debug session where its class is compiled (without type information).
struct DebugSessionDeleter {
    void operator()(DebugSession* session) const;
};

struct Engine::Impl : public LiveAPI, public ParserAPI {
    Engine* self = nullptr;
    VlCore::String name;
    int id = 0;
    std::uint32_t type = 0;
    std::unique_ptr<JS::PersistentRootedObject> global;
    std::unique_ptr<JS::PersistentRootedObject> livePrototype;  // of this engine's live-object wrappers
    std::unique_ptr<VlCore::detail::LiveRealmCache> liveCache;  // of its native live-object wrappers
    GlobalLiveObject* globalLive = nullptr;
    VlCore::Error lastError;
    bool lastSucceeded = true;
    FileDisp* fileDispatcher = nullptr;
    Debugger* debugger = nullptr;
    int debugLevel = 0;
    int profilingLevel = 0;
    std::uint32_t debugFlags = 0;
    VlCore::String includePath;
    ScriptInfo currentScript;                                  // the last top-level script
    std::unique_ptr<DebugSession, DebugSessionDeleter> debug;  // made when the engine is first debugged

    Impl();
    ~Impl() override;
    VlCore::LiveObject* getGlobal() override;
    VlCore::String getIncludePath() const override { return includePath; }
    void setIncludePath(VlCore::String const& path) override { includePath = path; }
    // The debug interface, made on first use; null when the runtime is not running.
    DebugSession* debugSession();
    static Impl* ofRealm(JS::Realm* realm);
};

// Marks an engine as running for the length of a scope (Engine::getCurrent).
class RunningScope {
public:
    explicit RunningScope(Engine* engine, unsigned timeLimit = 0);
    ~RunningScope();
    RunningScope(RunningScope const&) = delete;
    RunningScope& operator=(RunningScope const&) = delete;
};

// Creates the global object of a new engine.
JSObject* newGlobalObject(JSContext* cx, Engine::Impl* engine);

// The prototype of live-object wrappers in the current realm: Object.prototype with the live
// object's own text form as toString.
JSObject* livePrototype(JSContext* cx);

}  // namespace VlScript
