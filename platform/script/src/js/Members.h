#pragma once
// Finding the member a property key names on a live object, and calling it.
#include "js/Runtime.h"

namespace VlCore::detail {

struct Member {
    enum Where { kNone, kOwn, kComponent } where = kNone;
    LiveComponent* component = nullptr;
    std::int32_t id = 0;
    std::uint32_t flags = 0;
    bool isMethod() const { return (flags & kLiveKindMask) == kLiveMethod; }
};

// Own rows first, then the rows of the object's components, then names the object makes known
// itself (run-time names). A key that is no name (symbol, index) finds nothing.
bool findMember(JSContext* cx, LiveObject* object, JS::HandleId id, Member& member);
// The owner of a member id: the object itself or one of its components.
Member memberForID(LiveObject* object, std::int32_t id);

bool readMember(JSContext* cx, LiveObject* object, Member const& member, JS::MutableHandleValue vp);
bool writeMember(JSContext* cx, LiveObject* object, Member const& member, JS::HandleValue v);
bool callMember(JSContext* cx, LiveObject* object, Member const& member, JS::CallArgs const& args);

// Where a method function finds its member.
enum MethodOwner : std::int32_t { kMethodOfThis = 0, kMethodOfGlobal = 1, kMethodOfComponent = 2 /* + index */ };
MethodOwner ownerOf(LiveObject* object, Member const& member);

// A function that calls member id on its this object (or, for globals, on the engine's global).
JSFunction* newMethodFunction(JSContext* cx, JS::HandleId name, std::int32_t id, std::int32_t owner);

// The method function an object hands out for member, made once per object and kept in a cache
// object without prototype, so a miss reads as undefined. cacheSlot is the object's cache slot as it
// stands; storeCache(JSObject*) keeps a cache made here in that slot.
template <class StoreCache>
bool cachedMethodValue(JSContext* cx, JS::Value cacheSlot, StoreCache&& storeCache, LiveObject* object, JS::HandleId id,
    Member const& member, JS::MutableHandleValue vp)
{
    JS::RootedObject cache(cx);
    if (cacheSlot.isObject()) {
        cache = &cacheSlot.toObject();
        if (!JS_GetPropertyById(cx, cache, id, vp))
            return false;
        if (vp.isObject())
            return true;
    } else {
        cache = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
        if (!cache)
            return false;
        storeCache(cache.get());
    }
    JSFunction* fun = newMethodFunction(cx, id, member.id, ownerOf(object, member));
    if (!fun)
        return false;
    vp.setObject(*JS_GetFunctionObject(fun));
    return JS_DefinePropertyById(cx, cache, id, vp, 0);
}

// Runs native code that may throw; a C++ exception becomes a script error.
template <class F>
bool guarded(JSContext* cx, F&& body)
{
    try {
        return body();
    } catch (std::exception const& e) {
        Error error(1, String(e.what()));
        throwLiveError(cx, 1, &error);
    } catch (...) {
        throwLiveError(cx, 1, nullptr);
    }
    return false;
}

// An invalidated live object refuses every access with an error of its own; false after
// throwing it.
inline bool checkValid(JSContext* cx, LiveObject* object)
{
    if (object->isValid())
        return true;
    throwLiveError(cx, kErrInvalidObject, nullptr);
    return false;
}

// Keeps a live object alive for the length of a call into it.
class LiveRef {
public:
    explicit LiveRef(LiveObject* object) : mObject(object)
    {
        if (mObject)
            mObject->addRef();
    }
    ~LiveRef()
    {
        if (mObject)
            mObject->release();
    }
    LiveRef(LiveRef const&) = delete;
    LiveRef& operator=(LiveRef const&) = delete;

private:
    LiveObject* mObject;
};

LiveObject* globalLiveObjectOf(JSContext* cx);

}  // namespace VlCore::detail
