#pragma once
// The one JavaScript runtime of the process (main thread) and what all engines share in it.
#include <jsapi.h>
#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/PropertyAndElement.h>
#include <js/Proxy.h>
#include <js/SourceText.h>
#include <jsfriendapi.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "VlCore/Array.h"
#include "VlCore/Error.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyInfo.h"
#include "VlCore/LivePropertyManager.h"
#include "VlCore/Variant.h"
#include "VlCore/String.h"

namespace VlScript {
class Engine;
}

namespace VlCore::detail {

class RowObserver;
class StringCache;

// A script object held by native code (inside a Variant): rooted until released or until the
// runtime shuts down, whichever comes first.
class ObjectHandle {
public:
    ObjectHandle(JSContext* cx, JSObject* object);
    ~ObjectHandle();
    ObjectHandle(ObjectHandle const&) = delete;
    ObjectHandle& operator=(ObjectHandle const&) = delete;

    JSObject* get() const { return mRoot ? mRoot->get() : nullptr; }
    void drop();  // at runtime shut-down

private:
    std::unique_ptr<JS::PersistentRootedObject> mRoot;
};

class Runtime {
public:
    static bool start();
    static void stop();
    static Runtime* get() { return sRuntime; }
    static JSContext* cx() { return sRuntime ? sRuntime->mContext : nullptr; }

    // Wrappers of live objects, one per object and realm, held weakly.
    JSObject* findWrapper(LiveObject* object, JS::Realm* realm);
    void addWrapper(LiveObject* object, JS::Realm* realm, JSObject* wrapper);
    void forgetWrapper(LiveObject* object, JS::Realm* realm, JSObject* wrapper);
    // Native wrappers of objects whose rows are registered at run time follow their rows.
    void observeRows(LiveObject* object, JS::Realm* realm);
    void unobserveRows(LiveObject* object, JS::Realm* realm);

    // The process-wide number of a property name for a property key (0 for symbols and indexes).
    // pinned tells whether the key's bits may be cached (the atom is never collected).
    std::uint32_t keyForId(JSContext* cx, JS::HandleId id, std::string* name = nullptr, bool* pinned = nullptr);
    JS::PropertyKey idForName(JSContext* cx, std::string const& name);

    void addHandle(ObjectHandle* handle) { mHandles.insert(handle); }
    void removeHandle(ObjectHandle* handle) { mHandles.erase(handle); }

    // Engines whose scripts run on this thread, innermost last.
    std::vector<VlScript::Engine*> running;
    void enterScript(VlScript::Engine* engine, unsigned timeLimit);
    void leaveScript();
    // Ends the running scripts at their next interrupt check.
    void requestStop();
    // Whether the running script is to stop; asks the context's stop check and the time limit.
    bool stopPending();
    // A native that found the stop pending returns early; the script must not go on with its
    // result. Main thread only.
    void noteStopObserved() { mStopObserved = true; }
    bool stopObserved() const { return mStopObserved; }

    // A global of its own for checking scripts that are compiled before they run.
    JSObject* scratchGlobal();

    // Where texts for scripts become engine strings.
    StringCache& strings() { return *mStrings; }

private:
    struct WrapperKey {
        LiveObject* object;
        JS::Realm* realm;
        bool operator==(WrapperKey const& o) const { return object == o.object && realm == o.realm; }
    };
    struct WrapperKeyHash {
        std::size_t operator()(WrapperKey const& k) const
        {
            return std::hash<void*>()(k.object) ^ (std::hash<void*>()(k.realm) << 1);
        }
    };

    static void updateWeakPointers(JSTracer* trc, void* data);
    void link(LiveObject* object, JS::Realm* realm, JSObject* wrapper);
    void unlink(LiveObject* object);
    static bool interruptCallback(JSContext* cx);

    class Watchdog;

    static Runtime* sRuntime;
    JSContext* mContext = nullptr;
    std::unique_ptr<Watchdog> mWatchdog;
    std::unique_ptr<RowObserver> mRows;
    std::unique_ptr<StringCache> mStrings;
    std::unique_ptr<JS::PersistentRootedObject> mScratch;
    std::atomic<bool> mStopRequested {false};
    bool mStopObserved = false;
    // Each object's wrapper in the first realm that made one sits in the object's link, the
    // objects in one list; wrappers in further realms in the table.
    LiveObject* mLinked = nullptr;
    std::unordered_map<WrapperKey, JS::Heap<JSObject*>, WrapperKeyHash> mWrappers;
    std::unordered_map<std::uint64_t, std::uint32_t> mAtomKeys;  // pinned atom bits -> name key
    std::unordered_set<ObjectHandle*> mHandles;
};

// Conversions between script values and native values, in the current realm.
bool toValue(JSContext* cx, Variant const& in, JS::MutableHandleValue out);
bool toVariant(JSContext* cx, JS::HandleValue in, Variant& out);
bool toVlString(JSContext* cx, JSString* str, String& out);
JSString* toJSString(JSContext* cx, String const& str);
// The same, numbers and booleans without a call: they are most of what members pass.
inline bool toValueFast(JSContext* cx, Variant const& in, JS::MutableHandleValue out)
{
    if (in.getType() == Variant::kNumber) {
        out.setNumber(in.getDouble());
        return true;
    }
    if (in.getType() == Variant::kBool) {
        out.setBoolean(in.getBool());
        return true;
    }
    return toValue(cx, in, out);
}
inline bool toVariantFast(JSContext* cx, JS::HandleValue in, Variant& out)
{
    if (in.isInt32()) {
        out.setDouble(in.toInt32());
        return true;
    }
    if (in.isDouble()) {
        out.setDouble(in.toDouble());
        return true;
    }
    return toVariant(cx, in, out);
}

// Throws a script error for an outcome code: an Error whose number is the code.
void throwLiveError(JSContext* cx, int code, Error const* error);
// Takes the pending exception (if any) into an error record and clears it.
void takePendingError(JSContext* cx, Error& out);

// Wrapper of a live object for the current realm (made on first use).
JSObject* wrapLiveObject(JSContext* cx, LiveObject* object);
// The live object behind a wrapper, or null for any other object.
LiveObject* unwrapLiveObject(JSObject* object);

}  // namespace VlCore::detail
