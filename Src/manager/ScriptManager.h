// The script manager: the engines, script runs, peer messages and host requests.
#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Script.h"
#include "kelcore/UTF16String.h"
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
    // receive hook while the host idles, and gives the engine its idle time. The host's requests
    // about peer applications go to the hooks below; its running and path queries are answered
    // in the message.
    void ListenToMessage(kelcore::messaging::Message const& message) override;

    // The hooks for the host's requests about the product family's other applications. Each
    // sends the peer a script (or launches it); none reports back but the face labelling.
    void OnOpenSlideShow(kelcore::UTF16String const& path);
    void OnLaunchSRD();
    void OnLaunchSRDEditor(kelcore::UTF16String file);
    void OnLaunchKODWelcomeScreen();
    void OnApplicationSuspended();
    void OnSendGNSUserNotification(std::string const& event);
    void OnSendSyncLimboNotificationToPeers();
    void OnDoMVRManualJobMsg(
        boost::shared_ptr<std::vector<int>> ids, std::vector<kelcore::UTF16String> parameters, int first, int second);
    void OnSendMediaToDHSlideShow(boost::shared_ptr<std::vector<int>> ids);
    void OnSendMessageToMVR(kelcore::UTF16String body);
    void OnSendMessageToKODWS(kelcore::UTF16String body);
    void OnSendMessageToSRDWS(kelcore::UTF16String body);
    void OnSendMessageToDristelHoardex(kelcore::UTF16String body);
    void OnSRDLabelPeople(std::vector<int> ids);
    // Sends body to target without launching it and waits briefly for it to leave.
    void SendTRMessage(kelcore::UTF16String const& body, std::string const& target);

    VlScript::Engine* GetScriptEngine() const { return mScriptEngine; }
    VlObjects::TressilTalk* GetTressilTalk() const { return mTressilTalk; }

private:
    enum class SendWait { kNone, kShort, kLong };
    // Sends a script message; whether it had still not left when the wait ended.
    bool SendScriptMessage(std::string const& target, std::string const& body, bool launch, SendWait wait);
    // Evaluates in the main engine a script that sends body to target (the peers' answer is
    // evaluated there as well).
    void EvaluateSendScript(std::string const& target, std::string const& body);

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
