/*
 * Exposes the host application to scripts as one object and relays the host's automation messages
 * back to them. The constructor binds a table of script names to member functions and then joins
 * the test-automation station. From there control runs two ways: scripts call the bound members,
 * which go to the host's managers, and station messages go through ListenToMessage to Dispatch,
 * which updates the shared automation result, refreshes the cached project object or calls a
 * script function by name. The message box hook is a third entry, open after SetCallbackFn and
 * closed by the destructor.
 */
#include "DOM/project/AppObject.h"

#include "DOM/MemberRows.h"
#include "DOM/project/AutomationResult.h"
#include "ScriptEnv.h"
#include "ScriptObjectImpl.h"
#include "VlCore/Array.h"
#include "VlCore/String.h"
#include "WaitForTime.h"
#include "filesupport/File.h"
#include "kelcore/Locale.h"
#include "kelcore/config/ClientInfo.h"
#include "kelcore/config/Localizer.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/Project.h"
#include "mk/IProject.h"
#include "nql/Catalogs.h"
#include "tvn/Commander.h"
#include "tvn/DocumentManager.h"
#include "tvn/MessageBox.h"

namespace KVR::DOM {

namespace {

// The config and platform properties are fixed texts, answered without asking the host.
UTF16String const kReleaseString = u"Release";
UTF16String const kMacintoshString = u"Macintosh";

// Both script functions are looked up by name at the moment of each call, so a script may define
// or replace them at any time, even after SetCallbackFn.
char const kNotificationFunction[] = "logAutomationNotification";
char const kMessageBoxFunction[] = "mBoxCallback";
// Stands for a missing script function and for a failed one alike; a script that itself answers 0
// looks the same to the host.
constexpr unsigned kNoMessageBoxAnswer = 0;
constexpr std::int32_t kQuitCommand = TVN::FourCharCode("quit");
constexpr std::int32_t kCatalogOK = NQL::kCatalogOK;

// Each row ties a script name to a member function. The values given to Method for the two
// comparisons are per-parameter defaults in the order of the names that follow, with Required
// marking the one that has none: compareTwoFiles has 10 for count, compareTwoFilesAtPoints has 5
// and needs its points. Both playback names bind the same function.
MemberRow<AppObject> const kRows[] = {
    {u"name", Property<&AppObject::GetNameProperty>()},
    {u"version", Property<&AppObject::GetVersionProperty>()},
    {u"config", Property<&AppObject::GetConfigProperty>()},
    {u"location", Property<&AppObject::GetLocationProperty>()},
    {u"platform", Property<&AppObject::GetPlatformProperty>()},
    {u"language", Property<&AppObject::GetLanguageProperty>()},
    {u"project", Property<&AppObject::GetProject>()},
    {u"exit", Method<&AppObject::QuitApp>()},
    {u"stop", Method<&AppObject::StopEngine>()},
    {u"openProject", Method<&AppObject::OpenProject>(), Parameters(u"path")},
    {u"closeProject", Method<&AppObject::CloseProject>()},
    {u"startPlayback", Method<&AppObject::TogglePlayback>()},
    {u"stopPlayback", Method<&AppObject::TogglePlayback>()},
    {u"newProject", Method<&AppObject::NewProject>(), Parameters(u"name", u"settings")},
    {u"wait", Method<&AppObject::Wait>(), Parameters(u"milliseconds")},
    {u"setCallbackFn", Method<&AppObject::SetCallbackFn>()},
    {u"localize", Method<&AppObject::Localize>(), Parameters(u"key")},
    {u"enablePerformanceLogging", Method<&AppObject::EnablePerformanceLogging>()},
    {u"disablePerformanceLogging", Method<&AppObject::DisablePerformanceLogging>()},
    {u"isPerformanceLoggingEnabled", Method<&AppObject::IsPerformanceLoggingEnabled>()},
    {u"compareTwoFiles", Method<&AppObject::CompareTwoFiles>(u"", u"", 0.0, -1.0, 10u),
        Parameters(u"firstPath", u"secondPath", u"compareParam1", u"compareParam2", u"count")},
    {u"compareTwoFilesAtPoints", Method<&AppObject::CompareTwoFilesAtPoints>(u"", u"", Required, 5u),
        Parameters(u"firstPath", u"secondPath", u"points", u"count")},
    {u"newCatalog", Method<&AppObject::NewCatalog>(), Parameters(u"catalog")},
    {u"changeCatalog", Method<&AppObject::ChangeCatalog>(), Parameters(u"catalog")},
    {u"setPlaybackQuality", Method<&AppObject::SetPlaybackQuality>(), Parameters(u"quality")},
    {u"getPlaybackQuality", Method<&AppObject::GetPlaybackQuality>()},
    {u"setTimelineRenderQuality", Method<&AppObject::SetTimelineRenderQuality>(), Parameters(u"quality")},
    {u"getTimelineRenderQuality", Method<&AppObject::GetTimelineRenderQuality>()},
    {u"setHWAcclEnableFlag", Method<&AppObject::SetHWAcclEnabled>(), Parameters(u"enable")},
    {u"getHWAcclEnableFlag", Method<&AppObject::GetHWAcclEnabled>()},
};

}  // namespace

AppObject::AppObject()
{
    // The rows come before the listener: if registering throws, the destructor does not run, and
    // the station would be left with a pointer to an object that no longer exists.
    RegisterRows(*this, kRows);
    kelcore::messaging::AddListener(LT::kStation_TestAutomation, this);
}

AppObject::~AppObject()
{
    try {
        // The hook made by SetCallbackFn captures a raw this, so an empty callback takes its place
        // before the object goes. This runs whether or not a script ever set the hook.
        TVN::SetMessageBoxCallback(TVN::MessageBoxCallback());
    } catch (std::exception const&) {
        // A destructor must not throw; the hook points at nothing of this object any more either way.
    }
    // Leaving the station comes before releasing the project object, because the refresh handlers
    // reach through that pointer.
    kelcore::messaging::RemoveListener(LT::kStation_TestAutomation, this);
    mProjectObject.reset();
}

UTF16String AppObject::GetNameProperty() const
{
    return kelcore::config::GetClientName();
}

UTF16String AppObject::GetVersionProperty() const
{
    return kelcore::config::GetClientVersion();
}

UTF16String AppObject::GetConfigProperty() const
{
    return kReleaseString;
}

// The full path of the executable itself, not of the folder it is in.
UTF16String AppObject::GetLocationProperty() const
{
    return kelcore::filesupport::commondirs::MainExecutableFile().FullPath();
}

UTF16String AppObject::GetPlatformProperty() const
{
    return kMacintoshString;
}

UTF16String AppObject::GetLanguageProperty() const
{
    return kelcore::Locale::ApplicationLangauge();
}

// A cached object is handed out as it is; reading the open project's name first makes a read
// without any open project fail.
ObjectPtr AppObject::GetProject()
{
    // The first read builds and initializes the object; later reads take the path below until
    // QuitApp or CloseProject drops it.
    if (!mProjectObject) {
        mProjectObject.reset(new ProjectObject);
        mProjectObject->Initialize();
        return mProjectObject;
    }
    LT::GetProject()->GetName();
    return mProjectObject;
}

// Posts the quit command to the current target. The answer is true with or without a target, so it
// does not tell a script that the host is quitting.
bool AppObject::QuitApp()
{
    if (TVN::Commander* const target = TVN::Commander::GetTarget())
        target->PostCommand(TVN::Command(kQuitCommand));
    // Drops only this object's reference: a script that still holds the project object keeps it
    // alive.
    mProjectObject.reset();
    return true;
}

// Stops the script engine, not the host application; QuitApp is the call for that.
bool AppObject::StopEngine()
{
    KVR::Engine::ScriptEnv::Get().GetScriptEngine()->StopEngine();
    return true;
}

// False without a document manager or when the manager refuses. A project object already cached is
// not touched here; OnAutomationRefreshProject is what initializes it again.
bool AppObject::OpenProject(UTF16String const& path)
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    return manager && manager->OpenProject(path);
}

bool AppObject::CloseProject()
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    if (!manager)
        return false;
    bool const closed = manager->CloseProject();
    // The cached object goes even when the manager reports that closing failed; the next
    // GetProject then builds a new one. Without a manager the method has already returned and the
    // cache stays.
    mProjectObject.reset();
    return closed;
}

bool AppObject::NewProject(UTF16String const& name, UTF16String const& settings)
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    return manager && manager->NewProject(name, settings);
}

bool AppObject::Wait(unsigned int milliseconds)
{
    KVR::UTIL::WaitForTime(milliseconds);
    return true;
}

// Routes the host's message boxes to this object. It takes no function from the script, since
// MessageBoxCallback finds it by name when a box comes up.
bool AppObject::SetCallbackFn()
{
    try {
        TVN::SetMessageBoxCallback(
            [this](unsigned flags, std::string text, std::string title, unsigned icon, unsigned fallback) {
                return MessageBoxCallback(flags, std::move(text), std::move(title), icon, fallback);
            });
    } catch (std::exception const&) {
        return false;  // the host would not take the hook: the script is told so
    }
    return true;
}

UTF16String AppObject::Localize(char const* key)
{
    return kelcore::config::Localizer::Get()->Translate(key);
}

// Only the OK status counts as success; any other status becomes false, and the script does not
// learn which one it was.
bool AppObject::NewCatalog(UTF16String const& catalog)
{
    return NQL::OpenCatalog(catalog) == kCatalogOK;
}

bool AppObject::ChangeCatalog(UTF16String const& catalog)
{
    return NQL::ChangeCatalog(catalog) == kCatalogOK;
}

void AppObject::ListenToMessage(kelcore::messaging::Message const& message)
{
    try {
        Dispatch(message);
    } catch (std::exception const&) {
        // The host's dispatch must go on. What failed half way refuses its lists until it is rebuilt,
        // so a script learns of it on its next call.
    }
}

// Tries one message type after another; the first cast that gives a pointer picks the handler, and
// a message of no listed type is ignored.
void AppObject::Dispatch(kelcore::messaging::Message const& message)
{
    using kelcore::messaging::MessageCast;
    if (auto const* notification = MessageCast<LT::AutomationNotificationMessage>(message)) {
        // A copy, so the text given to the script does not depend on the message while script code
        // runs.
        UTF16String const text = notification->mText;
        OnAutomationNotification(notification->mFlag, text);
    } else if (auto const* result = MessageCast<LT::SetAutomationResultMessage>(message)) {
        OnSetAutomationResult(result->mSuccess, result->mMessage);
    } else if (MessageCast<LT::SetAutomationOperationCompletedMessage>(message)) {
        OnSetAutomationOperationComplete();
    } else if (MessageCast<LT::AutomationRefreshProjectObject>(message)) {
        OnAutomationRefreshProject();
    } else if (MessageCast<LT::AutomationRefreshProjectItems>(message)) {
        OnAutomationRefreshProjectItems();
    } else if (MessageCast<LT::AutomationRefreshSequenceTracks>(message)) {
        OnAutomationRefreshSequenceTracks();
    }
}

void AppObject::OnSetAutomationResult(bool success, UTF16String const& message)
{
    // A failure sticks until ResetAutomationResult, while the text is always the latest. Reports
    // of true "a", false "b" and true "c" leave ok false with the message "c", so the text need
    // not belong to the failure.
    sAutomationResult.ok = sAutomationResult.ok && success;
    sAutomationResult.message = message;
}

void AppObject::OnSetAutomationOperationComplete()
{
    // Stays set until ResetAutomationOperationComplete. Reset it before starting an operation, as
    // a later reset could wipe out a completion already reported.
    isOperationCompleted = true;
}

void AppObject::OnAutomationRefreshProject()
{
    // Initializes the existing object in place, so scripts that hold it keep the same object.
    // Without one there is nothing to do, because GetProject initializes what it creates.
    if (mProjectObject)
        mProjectObject->Initialize();
}

void AppObject::OnAutomationRefreshProjectItems()
{
    // Narrower than a full refresh: only the item list is asked to renew itself, and again only if
    // a script has read the project.
    if (mProjectObject)
        mProjectObject->RefreshProjectItems();
}

void AppObject::OnAutomationRefreshSequenceTracks()
{
    if (mProjectObject)
        mProjectObject->RefreshSequenceTracks();
}

// Passes a notification to the script, or drops it when the script has no such function. It has no
// try of its own: on the way from the station, ListenToMessage catches what is thrown here.
void AppObject::OnAutomationNotification(LT::ANType::Flag flag, UTF16String const& text)
{
    VlCore::String const function(kNotificationFunction);
    if (!GetLiveObj()->canInvoke(function))
        return;
    // The slots are the script function's parameters in order: flag first, then text. Its return
    // value is not used.
    VlCore::Array arguments(2);
    arguments.at(0).setInteger(flag);
    arguments.at(1).setString(VlCore::String(kelcore::utility::UTF16toStdString(text)));
    VlCore::Variant ignored;
    GetLiveObj()->invoke(function, arguments, ignored, nullptr);
}

unsigned AppObject::MessageBoxCallback(
    unsigned flags, std::string text, std::string title, unsigned icon, unsigned fallback)
{
    // The host calls this through the hook, not through ListenToMessage, so exceptions have to be
    // stopped here.
    try {
        VlCore::String const function(kMessageBoxFunction);
        if (!GetLiveObj()->canInvoke(function))
            return kNoMessageBoxAnswer;
        // Five slots in the order of this method's own parameters. The host's fallback is only
        // handed to the script; it is not what this method returns when the script gives no
        // answer.
        VlCore::Array arguments(5);
        arguments.at(0).setInteger(flags);
        arguments.at(1).setString(VlCore::String(text));
        arguments.at(2).setString(VlCore::String(title));
        arguments.at(3).setInteger(icon);
        arguments.at(4).setInteger(fallback);
        VlCore::Variant answer;
        GetLiveObj()->invoke(function, arguments, answer, nullptr);
        // A negative answer wraps around when converted: -1 becomes 4294967295 where unsigned has
        // 32 bits.
        return static_cast<unsigned>(answer.getInteger());
    } catch (std::exception const&) {
        return kNoMessageBoxAnswer;  // the host's message box must get an answer whatever the script did
    }
}

}  // namespace KVR::DOM
