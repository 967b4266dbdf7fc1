/*
 * Gives the main engine its globals and turns calls from peers into broadcasts for the host.
 * Reading `app` or `document` goes through get, which hands out one of two objects created with
 * the component. A method call goes through call, which looks the id up in kCallbacks and runs the
 * matching function under RunMember. That function reads its arguments by position through
 * ScriptArguments, fills a message and passes it to Broadcast. The callbacks keep no state between
 * calls.
 */
#include "GlobalLiveComponent.h"

#include <cstddef>
#include <iterator>

#include "ApplicationLiveObject.h"
#include "AutomationMembers.h"
#include "DocumentLiveObject.h"
#include "ScriptArguments.h"
#include "VlCore/Array.h"
#include "VlCore/Variant.h"
#include "kelcore/messaging/Station.h"
#include "lt/LoggingUtility.h"
#include "lt/TressilTalkMessages.h"
#include "nql/GNS.h"

namespace VN {

// The row of nulls closes the table, so new rows go above it. A row here makes a member visible by
// name, but a method also needs an entry in kCallbacks, or calling it succeeds and does nothing.
VlCore::LivePropertyInfo const globalProperties[] = {
    {"app", GlobalLiveComponent::kApp, kReadOnlyPropertyRow, "Application"},
    {"document", GlobalLiveComponent::kDocument, kReadOnlyPropertyRow, "Document"},
    {"GNSUserEventNotify", GlobalLiveComponent::kGNSUserEventNotify, kMethodRow, "undefined, event:String"},
    {"VZHasStarted", GlobalLiveComponent::kVZHasStarted, kMethodRow, nullptr},
    {"VZProgressStatus", GlobalLiveComponent::kVZProgressStatus, kMethodRow, nullptr},
    {"VZCanceledManual", GlobalLiveComponent::kVZCanceledManual, kMethodRow, ""},
    {"VZAlreadyBusyManual", GlobalLiveComponent::kVZAlreadyBusyManual, kMethodRow, ""},
    {"VZAnalysisCompleted", GlobalLiveComponent::kVZAnalysisCompleted, kMethodRow, nullptr},
    {"SrdLabelFaceStatus", GlobalLiveComponent::kSrdLabelFaceStatus, kMethodRow, nullptr},
    {nullptr, 0, 0, nullptr},
};

namespace {

// The flag the engine gets with `app` and `document`.
constexpr int kGlobalObjectFlags = 0;

// The analysis application's status for an analysis that ran to its end.
constexpr std::int32_t kAnalysisFinished = 1;
char16_t const kAnalysisCompletedLogLine[] = u"Vantimer:: Content Analysis Completed Message Received";
constexpr std::int32_t kAnalysisCompletedLogLevel = 7;

// The one way out for the callbacks, so they all reach the host on the same station.
template <class Message>
void Broadcast(Message const& message)
{
    kelcore::messaging::BroadcastMessage(LT::kStation_TressilTalk, message);
}

// For messages where the arrival is the whole news. The unnamed parameter is there so that the
// function fits Callback::run; any arguments a peer passes are ignored.
template <class Message>
void BroadcastPlain(ScriptArguments const&)
{
    Broadcast(Message());
}

// A sign-in change matters to the host only while nobody is signed in to the service.
void NotifyUserEvent(ScriptArguments const& arguments)
{
    if (!NQL::GNS::IsGNSSupported() || arguments.Count() == 0)
        return;
    // A null service is treated like a signed-in user: nothing is broadcast.
    kelcore::classref::InterfaceRef<NQL::IGNSSupport> const service = NQL::GNS::GetInstance();
    if (!service || service->IsUserSignedIn())
        return;
    LT::ExternalSigninStatusChangeWhenProjectClosedMessage message;
    message.mEvent = arguments.Text(0);
    Broadcast(message);
}

// The text comes first, so value n is read from position n + 1, and the size of mValues decides
// how many are read. A call with ("x", 3, 10) gives 3, 10 and then zeros, because missing
// positions read as 0.
void ReportProgress(ScriptArguments const& arguments)
{
    LT::MVR::MVRProgressMessage message;
    message.mText = arguments.Text(0);
    for (std::size_t index = 0; index < std::size(message.mValues); ++index)
        message.mValues[index] = arguments.Integer(index + 1);
    Broadcast(message);
}

void ReportAnalysisCompleted(ScriptArguments const& arguments)
{
    // Logged before the status is looked at, so the line appears for unfinished analyses too. With
    // (1, 42) the host gets 42; with (0, 42), or with no arguments at all, there is just the log
    // line.
    LT::Logger::LoggingUtility().Log(kAnalysisCompletedLogLine, kAnalysisCompletedLogLevel);
    if (arguments.Integer(0) != kAnalysisFinished)
        return;
    LT::MVR::MVRAnalysisCompletedMessage message;
    message.mValue = arguments.Integer(1);
    Broadcast(message);
}

void ReportFaceLabelStatus(ScriptArguments const& arguments)
{
    NQL::SRDLabelFaceStatusMessage message;
    message.mStatus = arguments.Integer(0);
    Broadcast(message);
}

// Ties a member id to the function that serves it. Both call and ArgumentsOf search by id, so the
// ids must stay distinct; the order of the rows does not matter.
struct Callback {
    std::int32_t id;
    void (*run)(ScriptArguments const&);
    // The arguments as a script gives them, for the API reference.
    char const* arguments;
};

Callback const kCallbacks[] = {
    {GlobalLiveComponent::kGNSUserEventNotify, NotifyUserEvent, "text event"},
    {GlobalLiveComponent::kVZHasStarted, BroadcastPlain<LT::MVR::MVRHasLaunched>, "none"},
    {GlobalLiveComponent::kVZProgressStatus, ReportProgress, "text, int, int, int, int, int"},
    {GlobalLiveComponent::kVZCanceledManual, BroadcastPlain<LT::MVR::MVRCanceledManual>, "none"},
    {GlobalLiveComponent::kVZAlreadyBusyManual, BroadcastPlain<LT::MVR::MVRAlreadyBusy>, "none"},
    {GlobalLiveComponent::kVZAnalysisCompleted, ReportAnalysisCompleted, "int status, int value"},
    {GlobalLiveComponent::kSrdLabelFaceStatus, ReportFaceLabelStatus, "int status"},
};

}  // namespace

// `app` and `document` have no row in kCallbacks, so they give null like an unknown id.
char const* GlobalLiveComponent::ArgumentsOf(std::int32_t id)
{
    for (Callback const& callback : kCallbacks)
        if (callback.id == id)
            return callback.arguments;
    return nullptr;
}

// The property manager is a member and is built before the body runs, so the base gets a pointer
// to a finished object that lives as long as the component.
GlobalLiveComponent::GlobalLiveComponent()
    : mPropertyManager(globalProperties), mApplication(new ApplicationLiveObject), mDocument(new DocumentLiveObject)
{
    setPropertyManager(&mPropertyManager);
}

// Pairs with the two new expressions in the constructor. The objects are released rather than
// deleted, as get has also handed their pointers to script values.
GlobalLiveComponent::~GlobalLiveComponent()
{
    mDocument->release();
    mApplication->release();
}

int GlobalLiveComponent::get(
    VlCore::LiveObject const& object, std::int32_t id, VlCore::Variant& result, VlCore::Error* error)
{
    switch (id) {
    case kDocument:
        result.setLiveObject(mDocument, kGlobalObjectFlags);
        return setError(kMemberSucceeded, id, error, false);
    case kApp:
        result.setLiveObject(mApplication, kGlobalObjectFlags);
        return setError(kMemberSucceeded, id, error, false);
    default:
        return VlCore::LiveComponent::get(object, id, result, error);
    }
}

int GlobalLiveComponent::call(
    VlCore::LiveObject&, std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error)
{
    int code = kMemberSucceeded;
    for (Callback const& callback : kCallbacks) {
        if (callback.id != id)
            continue;
        // RunMember turns an exception from the host into an error code, which setError then
        // reports. The ScriptArguments object is a temporary that refers to the caller's array, so
        // a callback must copy what it wants to keep.
        code = RunMember(result, [&] {
            callback.run(ScriptArguments(arguments));
            return kMemberSucceeded;
        });
        break;
    }
    return setError(code, id, error, false);
}

}  // namespace VN
