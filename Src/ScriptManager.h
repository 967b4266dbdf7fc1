#pragma once

#include "Script.h"
#include "kelcore/Result.h"
#include "kelcore/messaging/Listener.h"

namespace VlObjects {
class IDEBackend;
class TressilTalk;
}  // namespace VlObjects

namespace VlScript {
class Engine;
class FileDisp;
}  // namespace VlScript

namespace VN {

// Owner of the main engine "main" and of the host's messaging endpoint, from VN::Initialize to
// VN::Terminate. It listens to the host's idle, script-manager and catalogue-change stations.
class ScriptManager : public kelcore::messaging::Listener {
public:
    // Nothing started yet; Start does the work.
    ScriptManager();
    // Undoes whatever Start got to, so a start-up that failed half-way leaves nothing behind.
    // The engine lets go of its debugger and file dispatcher before either is deleted.
    ~ScriptManager() override;
    ScriptManager(ScriptManager const&) = delete;
    ScriptManager& operator=(ScriptManager const&) = delete;

    // The libraries, the script classes, the engine with its file dispatcher and receive hook, the
    // endpoint, the peers' installed flags and the subscriptions. Throws when the engine cannot be
    // made.
    void Start();

    // Installs the debugger backend, once.
    void AttachDebugger();

    kelcore::Result RunScript(ScriptObject const& script) const;

    // An idle message pumps the messaging layer both ways, so peers' scripts run through the
    // receive hook while the host idles, and gives the engine its idle time.
    void ListenToMessage(kelcore::messaging::Message const& message) override;

    VlScript::Engine* GetScriptEngine() const { return mScriptEngine; }
    VlObjects::TressilTalk* GetTressilTalk() const { return mTressilTalk; }

private:
    VlScript::Engine* mScriptEngine;
    VlObjects::TressilTalk* mTressilTalk;
    VlScript::FileDisp* mFileDispatcher;
    VlObjects::IDEBackend* mDebuggerBackend;

    // How far Start came.
    bool mLibrariesStarted;
    bool mScriptClassesStarted;
    bool mSubscribed;
};

}  // namespace VN
