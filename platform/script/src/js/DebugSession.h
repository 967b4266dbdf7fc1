#pragma once
// The debug interface of one engine over the JavaScript engine's Debugger, which lives in a
// global (and compartment) of its own and watches the engine's global.
#include "VlScript/DebugAPI.h"
#include "js/Runtime.h"

namespace VlScript {

class Engine;

// Its key function (the destructor) is in EngineTypes.cpp, compiled with type information, so
// that code outside this folder can call it through DebugAPI under every sanitizer.
class DebugSession : public DebugAPI {
public:
    // Null when the debugger global cannot be made.
    static std::unique_ptr<DebugSession> create(Engine* engine);
    ~DebugSession() override;

    int command(int code, bool ignoreErrors) override;
    std::unique_ptr<VlCore::XML> executeXML(VlCore::XML const& request, VlCore::Error& error) override;
    int evaluate(VlCore::String const& text, VlCore::Variant& result, VlCore::Error& error) override;
    bool isPaused() const override { return mPaused; }
    std::vector<ProfilerData> getProfilerData() const override;
    void resetProfilerData() override;
    ScriptInfo getScript() const override;
    int getSourceLine() const override;
    VlCore::String getSourceFile() const override;
    int getStackDepth() const override;
    int getContextLevel() const override { return mContextLevel; }
    void setContextLevel(int level) override;
    void setBreakpoint(VlCore::String const& file, int line) override;
    void clearBreakpoints() override;

    // Switches function timing on or off to follow the engine's profiling level.
    void syncProfiling();

private:
    explicit DebugSession(Engine* engine) : mEngine(engine) {}
    bool start();
    void shutdown();
    // The break routine: the script stopped; answers the run command that ends the pause.
    int enterBreak();
    static bool pauseNative(JSContext* cx, unsigned argc, JS::Value* vp);

    // Calls a method of the debugger's state object with texts and numbers as arguments.
    bool callState(char const* method, JS::HandleValueArray args, JS::MutableHandleValue result);
    bool callText(char const* method, std::vector<VlCore::String> const& args, VlCore::String* text);
    std::unique_ptr<VlCore::XML> stateXML(
        char const* method, std::vector<VlCore::String> const& args, VlCore::Error& error);

    Engine* mEngine;
    std::unique_ptr<JS::PersistentRootedObject> mGlobal;  // the debugger global
    std::unique_ptr<JS::PersistentRootedObject> mState;   // the prelude's state object
    bool mPaused = false;
    int mContextLevel = 0;
    int mPendingCommand = 0;
    bool mProfiling = false;
};

}  // namespace VlScript
