// The script manager's hooks for the host's requests about the product family's other
// applications.
#include <string>

#include "EndpointNames.h"
#include "PeerQueries.h"
#include "PeerScripts.h"
#include "PeerSendWait.h"
#include "ScriptManager.h"
#include "TressilTalk.h"
#include "TressilTalkMessage.h"
#include "TressilTalkSpecifier.h"
#include "VlCore/String.h"
#include "VlScript/Engine.h"
#include "bcw/LogEvent.h"
#include "kelcore/debug/Contract.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/TressilTalkMessages.h"
#include "ns/Workspace.h"
#include "vcw/VCWManager.h"

namespace VN {
namespace {

char const kTypeVorlang[] = "Vorlang";
char const kWelcomeScreenArgument[] = "-noSubLaunch";
constexpr NS::LaunchOptions kWelcomeScreenLaunchOptions = NS::kLaunchAsync | NS::kLaunchWithErrorPresentation;
constexpr std::int32_t kLabelFacesNotSent = 0;
constexpr VlObjects::TressilTalk::Focus kNoFocus = 0;

// Plain text handed to the contract check together with the file and line below. It does not
// follow edits to the method, so changing the signature leaves it as it is.
char const kSlideShowFunction[]
    = "void VN::(anonymous "
      "namespace)::ScriptManager::OnSendMediaToDHSlideShow(boost::shared_ptr<std::vector<std::int32_t> >)";
char const kScriptManagerFile[] = "Src/ScriptManager";
constexpr int kSlideShowContractLine = 820;

std::string Utf8(kelcore::UTF16String const& text)
{
    return kelcore::utility::UTF16toStdString(text);
}

// Hands over the length explicitly, so the size does not depend on finding a terminator.
VlObjects::SoString SoText(std::string const& text)
{
    return VlObjects::SoString(text.data(), static_cast<long>(text.size()));
}

VlObjects::TressilTalk::Message NewScriptMessage(std::string const& target, std::string const& body)
{
    VlObjects::TressilTalk::Message message;
    message.mTarget = SoText(target);
    message.mType.assign(kTypeVorlang);
    message.mBody = SoText(body);
    return message;
}

}  // namespace

// The result means something only after a wait: it is what PeerSendWait::Wait returns, and
// OnSRDLabelPeople reads true as "still pending". With SendWait::kNone the message is sent and the
// result is false; without a mTressilTalk nothing is sent and it is false as well.
bool ScriptManager::SendScriptMessage(std::string const& target, std::string const& body, bool launch, SendWait wait)
{
    if (!mTressilTalk)
        return false;
    VlObjects::TressilTalk::Message message = NewScriptMessage(target, body);
    // A refusal reaches the host's endpoint as an Error reply; the hook does not look at it.
    mTressilTalk->send(message, launch, 0, nullptr);
    if (wait == SendWait::kNone)
        return false;
    return PeerSendWait::Wait(
        *mTressilTalk, wait == SendWait::kShort ? PeerSendWait::Length::kShort : PeerSendWait::Length::kLong);
}

// The second way to reach a peer: the engine runs a small script that builds and sends the message
// itself, so a reply is handled by that script's onResult. Nothing is waited for and the caller
// learns nothing of the outcome.
void ScriptManager::EvaluateSendScript(std::string const& target, std::string const& body)
{
    if (!mScriptEngine)
        return;
    // A failed evaluation leaves its error on the engine; clearing it keeps it from showing up in
    // whatever the engine runs next.
    if (mScriptEngine->evaluate(VlCore::String(peerscripts::SendScript(target, body)), nullptr, 0) != 0)
        mScriptEngine->clearError();
}

// The body must already be complete script text, since it is not quoted here. Mind the order: body
// first, then target, the reverse of SendScriptMessage. The target is not launched, and the result
// of the short wait is dropped.
void ScriptManager::SendTRMessage(kelcore::UTF16String const& body, std::string const& target)
{
    SendScriptMessage(target, Utf8(body), false, SendWait::kShort);
}

void ScriptManager::OnOpenSlideShow(kelcore::UTF16String const& path)
{
    if (path.empty())
        return;
    SendScriptMessage(
        EndpointName(kSRDHoardexEndpointPrefix), peerscripts::OpenSlideShowScript(path), true, SendWait::kLong);
}

// Does nothing, not even logging, when the application is not installed. Otherwise it is started
// if need be, brought to the front, and then sent a script to do the same from its own side,
// without waiting.
void ScriptManager::OnLaunchSRD()
{
    std::string const name = EndpointName(kSRDHoardexEndpointPrefix);
    VlObjects::TressilTalk::Specifier const specifier(name.c_str(), true);
    if (!specifier.isInstalled())
        return;
    BCW::LogEvent("KOD", "DristelHoardex", "DristelHoardexLaunch");
    VlObjects::SoString const target = SoText(name);
    if (!specifier.isRunning())
        VlObjects::TressilTalk::launchTarget(target, VlObjects::SoString(), kNoFocus, nullptr);
    VlObjects::TressilTalk::bringToFront(target, nullptr);
    SendScriptMessage(name, peerscripts::kBringToFrontScript, true, SendWait::kNone);
}

void ScriptManager::OnLaunchSRDEditor(kelcore::UTF16String file)
{
    SendScriptMessage(
        EndpointName(kSRDEditorEndpointPrefix), peerscripts::OpenInEditorScript(file), true, SendWait::kNone);
}

void ScriptManager::OnLaunchKODWelcomeScreen()
{
    // Asked before the launch below, which could change the answer. Either of the two applications
    // running counts as a return.
    bool const returning = IsKODWelcomeScreenRunning() || IsSRDLauncherRunning();
    BCW::LogEvent("Home Screen", "Info", returning ? "Return" : "Launch");
    std::string const name = EndpointName(kKODWelcomeScreenEndpointPrefix);
    VlObjects::SoString const path = VlObjects::TressilTalk::Specifier(name.c_str(), true).getApplicationPath(nullptr);
    NS::URL const url = NS::URL::FileURLWithPath(std::string(path.text(), static_cast<std::size_t>(path.length())));
    // Ends here when the application's path leads to nothing on disk; the event above has been
    // logged by then.
    if (!url.CheckResourceIsReachable())
        return;
    NS::Workspace::Shared().LaunchApplicationAtURL(url, kWelcomeScreenLaunchOptions, {kWelcomeScreenArgument});
}

// Launching is off, so suspending the host does not start the peer just for this.
void ScriptManager::OnApplicationSuspended()
{
    SendScriptMessage(
        EndpointName(kSRDHoardexEndpointPrefix), peerscripts::kDatabaseRecheckScript, false, SendWait::kNone);
}

void ScriptManager::OnSendGNSUserNotification(std::string const& event)
{
    struct Peer {
        char const* prefix;
        bool (*running)();
    };
    // Holds functions rather than answers, so the static table never goes stale: each notification
    // asks again which peers are running.
    static Peer const kPeers[] = {
        {kSRDHoardexEndpointPrefix, IsSRDHoardexRunning},
        {kSRDEditorEndpointPrefix, IsSRDEditorRunning},
        {kSRDLauncherEndpointPrefix, IsSRDLauncherRunning},
        {kKODWelcomeScreenEndpointPrefix, IsKODWelcomeScreenRunning},
    };
    // Built once and shared by all receivers. The event is quoted here for the inner call, and
    // SendScript quotes the whole body again: a'b becomes a\'b here and a\\'b in the script that
    // the engine evaluates.
    std::string const body = peerscripts::UserNotificationBody(event);
    for (Peer const& peer : kPeers)
        if (peer.running())
            EvaluateSendScript(EndpointName(peer.prefix), body);
}

void ScriptManager::OnSendSyncLimboNotificationToPeers()
{
    if (IsSRDHoardexRunning())
        EvaluateSendScript(EndpointName(kSRDHoardexEndpointPrefix), peerscripts::kSyncLimboReport);
}

// A null id list is sent as an empty one. The host's own endpoint name travels inside the script
// as the first argument of app.domanual, while the message itself goes to the MVR endpoint.
void ScriptManager::OnDoMVRManualJobMsg(
    boost::shared_ptr<std::vector<int>> ids, std::vector<kelcore::UTF16String> parameters, int first, int second)
{
    std::vector<int> const none;
    std::string const body
        = peerscripts::ManualJobScript(EndpointName(kHostEndpointPrefix), ids ? *ids : none, parameters, first, second);
    SendScriptMessage(EndpointName(kMVREndpointPrefix), body, false, SendWait::kShort);
}

// Turns media ids into file paths and sends them as one slide show. Ids without a medium are
// dropped and the rest keep their order: if 9 is unknown, 5, 9, 12 gives the paths of 5 and 12. A
// null list, or one with no known id, still sends a script, with an empty array.
void ScriptManager::OnSendMediaToDHSlideShow(boost::shared_ptr<std::vector<int>> ids)
{
    kelcore::classref::InterfaceRef<VCW::IVCWManager> const manager = VCW::GetVCWManager();
    // Has to come before the loop, which calls through manager.
    kelcore::debug::CheckInputContract(
        !manager.IsNull(), "manager != NULL", kScriptManagerFile, kSlideShowFunction, kSlideShowContractLine);
    std::vector<kelcore::UTF16String> paths;
    if (ids)
        for (int const id : *ids)
            if (boost::shared_ptr<VCW::IVCWMedia> const media = manager->GetMedia(static_cast<std::uint32_t>(id)))
                paths.push_back(media->GetFilePath());
    std::string const name = EndpointName(kSRDHoardexEndpointPrefix);
    // The slide show goes first and gets the long wait; only then is the application brought
    // forward.
    SendScriptMessage(name, peerscripts::MediaSlideShowScript(paths), true, SendWait::kLong);
    VlObjects::TressilTalk::bringToFront(SoText(name), nullptr);
    SendScriptMessage(name, peerscripts::kBringToFrontScript, true, SendWait::kNone);
}

void ScriptManager::OnSendMessageToMVR(kelcore::UTF16String body)
{
    // Sent whether or not it runs: the content-analysis application is never launched for it.
    SendTRMessage(body, EndpointName(kMVREndpointPrefix));
}

// Like the next two hooks, drops the body when its application is not running, which also spares
// the short wait in SendTRMessage.
void ScriptManager::OnSendMessageToKODWS(kelcore::UTF16String body)
{
    if (IsKODWelcomeScreenRunning())
        SendTRMessage(body, EndpointName(kKODWelcomeScreenEndpointPrefix));
}

void ScriptManager::OnSendMessageToSRDWS(kelcore::UTF16String body)
{
    if (IsSRDLauncherRunning())
        SendTRMessage(body, EndpointName(kSRDLauncherEndpointPrefix));
}

void ScriptManager::OnSendMessageToDristelHoardex(kelcore::UTF16String body)
{
    if (IsSRDHoardexRunning())
        SendTRMessage(body, EndpointName(kSRDHoardexEndpointPrefix));
}

// Normally the status comes back from the peer through the SrdLabelFaceStatus callback. If the
// send is still pending after the long wait, this broadcasts the same message type with status 0
// on the same station, so listeners get an answer either way. An empty list sends and broadcasts
// nothing.
void ScriptManager::OnSRDLabelPeople(std::vector<int> ids)
{
    if (ids.empty())
        return;
    bool const stillPending = SendScriptMessage(
        EndpointName(kSRDHoardexEndpointPrefix), peerscripts::LabelFacesScript(ids), true, SendWait::kLong);
    if (!stillPending)
        return;
    NQL::SRDLabelFaceStatusMessage status;
    status.mStatus = kLabelFacesNotSent;
    kelcore::messaging::BroadcastMessage(LT::kStation_TressilTalk, status);
}

}  // namespace VN
