#pragma once
// Script objects of live objects that the engine's inline caches call straight into: native
// objects whose rows are accessors, on one prototype per static table or, for rows registered
// per object, their own in registration order. Other names reach a fallback behind the
// prototypes that answers them as the proxy does.
#include "js/LiveRealmCache.h"
#include "js/Members.h"
#include <js/Object.h>

namespace VlCore::detail {

// Whether an object's script objects can be native ones (else they are proxies).
bool wrapsNatively(LiveObject* object);
// A new native script object for the object in the current realm; registers it as the wrapper.
JSObject* newNativeWrapper(JSContext* cx, LiveRealmCache& cache, LiveObject* object);
// The classes of native script objects: with rows on a prototype their class shares (methods
// are values there) and with rows of their own. The first reserved slot holds the live object,
// the last one the tag of the shared rows (their static table or shared run-time rows).
extern JSClass const kLiveTableClass;
extern JSClass const kLiveRowsClass;
constexpr std::size_t kLiveSlotObject = 0;
constexpr std::size_t kLiveSlotClassTag = 3;

// The live object behind a native script object, or null for any other object.
inline LiveObject* nativeLiveObject(JSObject* object)
{
    JSClass const* clasp = JS::GetClass(object);
    if (clasp != &kLiveTableClass && clasp != &kLiveRowsClass)
        return nullptr;
    return static_cast<LiveObject*>(JS::GetReservedSlot(object, kLiveSlotObject).toPrivate());
}
// The tag of the rows an object's prototype shares with its class, or null.
inline void const* nativeClassTag(JSObject* object)
{
    if (JS::GetClass(object) != &kLiveTableClass)
        return nullptr;
    return JS::GetReservedSlot(object, kLiveSlotClassTag).toPrivate();
}
// The function a method member reads as on a native script object, made once per object.
bool nativeMethodValue(
    JSContext* cx, JS::HandleObject wrapper, JS::HandleId id, Member const& member, JS::MutableHandleValue vp);
// Brings the property of a row name on a native script object in line with the current row.
bool syncRow(JSContext* cx, JS::HandleObject wrapper, std::string const& name);

// The object behind the prototypes of native script objects in a realm.
JSObject* newFallbackObject(JSContext* cx, JS::HandleObject proto);

}  // namespace VlCore::detail
