/*
 * Implements the class object that scripts see as "TressilTalk", and keeps track of which reply
 * handlers belong to which engine. Static reads and calls are forwarded to getStatic and
 * callStatic, and clone makes the message objects. addDependency stores one record per handler and
 * counts those with a valid serial number per engine; the removeDependency overloads undo both.
 * While at least one engine has a pending count, the object listens for engine deletion, so that
 * notify can remove that engine's handlers and records.
 */
#include "TressilTalkLiveObjectFactory.h"

#include <algorithm>

#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "VlScript/Engine.h"

namespace VlObjects {

using namespace VlCore;

namespace {

// "pump" shares its id, 103, with the message object's method; StaticID leaves that value free.
LivePropertyInfo const staticProperties[] = {
    {"", 0, 0x45, "TressilTalk"},
    {"__log__", TressilTalkLiveObjectFactory::kLog, 0xc2, "boolean"},
    {"appSpecifier", TressilTalkLiveObjectFactory::kAppSpecifier, 0x42, "string"},
    {"appName", TressilTalkLiveObjectFactory::kAppName, 0x41, "string"},
    {"appVersion", TressilTalkLiveObjectFactory::kAppVersion, 0x41, "string"},
    {"appLocale", TressilTalkLiveObjectFactory::kAppLocale, 0x41, "string"},
    {"appInfo", TressilTalkLiveObjectFactory::kAppInfo, 0x41, "string"},
    {"appInstance", TressilTalkLiveObjectFactory::kAppInstance, 0x41, "string"},
    {"appStatus", TressilTalkLiveObjectFactory::kAppStatus, 0x41, "string"},
    {"launch", TressilTalkLiveObjectFactory::kLaunch, 0x45, "undefined,target:string,background:string"},
    {"isRunning", TressilTalkLiveObjectFactory::kIsRunning, 0x45, "boolean,target:string"},
    {"pump", TressilTalkLiveObject::kPump, 0x45, "boolean"},
    {"loadAppScript", TressilTalkLiveObjectFactory::kLoadAppScript, 0x45, "boolean,target:string"},
    {"getSpecifier", TressilTalkLiveObjectFactory::kGetSpecifier, 0x45,
        "string,app:string,version:number,locale:string"},
    {"getTargets", TressilTalkLiveObjectFactory::kGetTargets, 0x45, "Collection,version:number,locale:string"},
    {"getDisplayName", TressilTalkLiveObjectFactory::kGetDisplayName, 0x45, "string,target:string"},
    {"bringToFront", TressilTalkLiveObjectFactory::kBringToFront, 0x45, "undefined,target:string"},
    {"getStatus", TressilTalkLiveObjectFactory::kGetStatus, 0x45, "string,target:string"},
    {"ping", TressilTalkLiveObjectFactory::kPing, 0x45, "string,target:string,key:string"},
    {"__version__", TressilTalkLiveObjectFactory::kVersionProperty, 0xc1, "string"},
    {"getAppPath", TressilTalkLiveObjectFactory::kGetAppPath, 0xc5, "string,target:string,caller:string"},
    {"getPreferredApp", TressilTalkLiveObjectFactory::kGetPreferredApp, 0xc5,
        "string,sender:string,target:string,groupname:string"},
    {"pendingResponses", TressilTalkLiveObjectFactory::kPendingResponses, 0xc1, "number"},
    {"supportsVDBG", TressilTalkLiveObjectFactory::kSupportsVDBG, 0xc5, "boolean,target:string"},
    {"getOMVDictionaryType", TressilTalkLiveObjectFactory::kGetOMVDictionaryType, 0xc5, "boolean,target:string"},
    {"__diagnostics__", TressilTalkLiveObjectFactory::kDiagnostics, 0xc1, "string"},
    {"getInfo", TressilTalkLiveObjectFactory::kGetInfo, 0xc5, "string,target:string,whichinfo:string"},
    {"isInstalled", TressilTalkLiveObjectFactory::kIsInstalled, 0x45, "boolean,target:string"},
    {"updateConnectorCache", TressilTalkLiveObjectFactory::kUpdateConnectorCache, 0x45, "boolean,scanRunningApps:bool"},
    {"__vgversion__", TressilTalkLiveObjectFactory::kVGVersion, 0xc1, "string"},
    {"getGroupForSpecifier", TressilTalkLiveObjectFactory::kGetGroupForSpecifier, 0xc5,
        "string,senderSpec:string,groupVersion:string"},
    {"getSpecifierForGroup", TressilTalkLiveObjectFactory::kGetSpecifierForGroup, 0xc5,
        "string,bareTargetSpec:string,groupName:string,groupVersion:string"},
    {nullptr, 0, 0, nullptr},
};

}  // namespace

TressilTalkLiveObjectFactory::TressilTalkLiveObjectFactory()
    : mStaticProperties(staticProperties), mLocalizer(new ZStringLocalizer()), mListening(false)
{
    // The class object carries no message of its own.
    delete mMessage;
    // The base constructor was given no record, so it made one of its own, which was just deleted.
    // The null and the cleared flag keep the base destructor from deleting it again, and make the
    // inherited initialize pass its arguments on to LiveObject.
    mMessage = nullptr;
    mOwnsMessage = false;
    // Replaces the manager installed by the base constructor, which describes the members of a
    // message object.
    setPropertyManager(&mStaticProperties);
    Localizer::push(mLocalizer);
}

TressilTalkLiveObjectFactory::~TressilTalkLiveObjectFactory()
{
    // Undoes the push of the constructor before the reference is given up, so the localizer is off
    // the list by the time it can die.
    Localizer::remove(mLocalizer);
    mLocalizer->release();
    if (mListening)
        Broadcaster::get().removeListener(this);
    // Only the records are freed. The endpoints and handlers they name are not touched.
    for (MsgHandlerToEngine* record : mDependencies)
        delete record;
    for (EnginePending* record : mPending)
        delete record;
}

TressilTalkLiveObjectFactory* TressilTalkLiveObjectFactory::get()
{
    // Only objects of this class register under "TressilTalk".
    return static_cast<TressilTalkLiveObjectFactory*>(LiveObject::getFactory(String("TressilTalk"), 0x10000));
}

TressilTalkContext* TressilTalkLiveObjectFactory::getTressilTalkContext() const
{
    return TressilTalk::getSharedContext();
}

LiveObject* TressilTalkLiveObjectFactory::clone()
{
    // The null argument makes the new object create and own its record, which is also what lets
    // initialize accept a URL.
    return new TressilTalkLiveObject(nullptr);
}

int TressilTalkLiveObjectFactory::get(std::int32_t id, Variant& result, Error* error)
{
    // A negative code means that the id is not a static property, and the base class gets its
    // turn. Zero and positive codes are final and are reported as they are.
    int const code = getStatic(id, result);
    if (code < 0)
        return LiveObject::get(id, result, error);
    return setError(code, id, error);
}

int TressilTalkLiveObjectFactory::call(std::int32_t id, Array const& arguments, Variant& result, Error* error)
{
    switch (id) {
    case kPump:
    case kLaunch:
    case kIsRunning:
    case kIsInstalled:
    case kGetSpecifier:
    case kGetTargets:
    case kGetDisplayName:
    case kBringToFront:
    case kLoadAppScript:
    case kPing:
    case kGetStatus:
    case kGetAppPath:
    case kGetPreferredApp:
    case kGetInfo:
    case kSupportsVDBG:
    case kGetOMVDictionaryType:
    case kUpdateConnectorCache:
    case kGetGroupForSpecifier:
    case kGetSpecifierForGroup:
        // The listed methods report code 0 whatever happens inside, so a failure can show only in
        // the result. The ids of static properties, such as kPendingResponses, are not listed and
        // fall through to the base class.
        callStatic(id, arguments, result);
        return setError(0, id, error);
    default:
        return LiveObject::call(id, arguments, result, error);
    }
}

// ---- dependency records ----

void TressilTalkLiveObjectFactory::addDependency(
    VlScript::Engine* engine, TressilTalk* endpoint, TressilTalkLiveObject* object, TressilTalk::MsgHandler* handler)
{
    // Records are not merged, but the pending counts are: three handlers with valid serials for
    // one engine give three records and a single EnginePending that goes from 1 to 3. A record
    // without a handler or a valid serial is stored but not counted.
    mDependencies.push_back(new MsgHandlerToEngine {engine, endpoint, object, handler});
    if (handler == nullptr || handler->getSerialNumber() == TressilTalkData::TR_INVALID_MESSAGE_NUMBER)
        return;
    if (EnginePending* pending = findPending(engine)) {
        ++pending->count;
        return;
    }
    mPending.push_back(new EnginePending {engine, 1});
    // The flag keeps this object from being added as a listener again when a second engine gets
    // its first pending handler.
    if (!mListening) {
        Broadcaster::get().addListener(this);
        mListening = true;
    }
}

void TressilTalkLiveObjectFactory::removeDependency(MsgHandlerToEngine* record, bool deleteHandler)
{
    // The record leaves the list before the handler dies: its destructor looks for records too.
    auto it = std::find(mDependencies.begin(), mDependencies.end(), record);
    // A nested removal may already have taken and freed this record, so nothing is read from it
    // until it has been found in the list.
    if (it == mDependencies.end())
        return;
    mDependencies.erase(it);
    // Read now, because the handler may be gone after deleteHandler and the count below still
    // depends on the serial.
    unsigned long const serial
        = record->handler != nullptr ? record->handler->getSerialNumber() : TressilTalkData::TR_INVALID_MESSAGE_NUMBER;
    if (deleteHandler && record->handler != nullptr && record->endpoint != nullptr) {
        // The record does not keep its endpoint alive, so the shared context is asked for the
        // endpoint before it is used.
        TressilTalkContext* context = TressilTalk::getSharedContext();
        if (context != nullptr && context->findInstance(record->endpoint) != nullptr)
            record->endpoint->deleteHandler(record->handler);
    }
    // Mirrors the condition in addDependency, so that only records that were counted lower the
    // count. From 2 it drops to 1 and the entry stays; from 1 it drops to 0 and the entry goes.
    if (serial != TressilTalkData::TR_INVALID_MESSAGE_NUMBER && record->engine != nullptr) {
        EnginePending* pending = findPending(record->engine);
        if (pending != nullptr && --pending->count <= 0)
            removePending(record->engine);
    }
    delete record;
}

// The loop ends because each pass takes the record it found out of the list. No iterator survives
// a pass, since the erase, and any nested removal, would invalidate it.
template <typename Test>
void TressilTalkLiveObjectFactory::removeWhere(Test test, bool deleteHandler)
{
    // Each removal can remove further records (a handler's death releases its owner), so
    // the search starts again from the newest every time.
    for (;;) {
        auto it = std::find_if(mDependencies.rbegin(), mDependencies.rend(), test);
        if (it == mDependencies.rend())
            return;
        removeDependency(*it, deleteHandler);
    }
}

// With deleteHandler false the handler itself is left alone, and only its records and their share
// of the count go.
void TressilTalkLiveObjectFactory::removeDependency(TressilTalk::MsgHandler* handler, bool deleteHandler)
{
    removeWhere([handler](MsgHandlerToEngine const* r) { return r->handler == handler; }, deleteHandler);
}

void TressilTalkLiveObjectFactory::removeDependency(TressilTalkLiveObject* object, bool deleteHandler)
{
    removeWhere([object](MsgHandlerToEngine const* r) { return r->object == object; }, deleteHandler);
}

void TressilTalkLiveObjectFactory::removeDependency(VlScript::Engine* engine, bool deleteHandler)
{
    removeWhere([engine](MsgHandlerToEngine const* r) { return r->engine == engine; }, deleteHandler);
}

TressilTalkLiveObjectFactory::EnginePending* TressilTalkLiveObjectFactory::findPending(VlScript::Engine* engine)
{
    auto it = std::find_if(
        mPending.rbegin(), mPending.rend(), [engine](EnginePending const* p) { return p->engine == engine; });
    return it == mPending.rend() ? nullptr : *it;
}

void TressilTalkLiveObjectFactory::removePending(VlScript::Engine* engine)
{
    // remove_if tests each element once, so a matching entry is deleted once. The pointers left
    // behind the new end are erased without being followed.
    auto const end = std::remove_if(mPending.begin(), mPending.end(), [engine](EnginePending* p) {
        if (p->engine != engine)
            return false;
        delete p;
        return true;
    });
    mPending.erase(end, mPending.end());
    // With the last entry gone there is no engine left to watch; addDependency starts listening
    // again when needed.
    if (mPending.empty() && mListening) {
        Broadcaster::get().removeListener(this);
        mListening = false;
    }
}

std::int64_t TressilTalkLiveObjectFactory::getPendingResponses(VlScript::Engine* engine)
{
    // Counts handlers, not messages, so several handlers for one message each add to it. An engine
    // without an entry gives 0.
    EnginePending const* pending = findPending(engine);
    return pending != nullptr ? pending->count : 0;
}

void TressilTalkLiveObjectFactory::notify(std::uint32_t notice, void* data)
{
    if (notice != kNoticeEngineDeleted || data == nullptr)
        return;
    auto* engine = static_cast<VlScript::Engine*>(data);
    // Removing the records normally brings the count to zero and drops the entry along the way;
    // removePending then clears whatever is left. The engine pointer serves only as a key for
    // comparison here and is not dereferenced.
    removeDependency(engine, true);
    removePending(engine);
}

}  // namespace VlObjects
