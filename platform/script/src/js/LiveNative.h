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
// The classes of native script objects: of static tables (methods on the prototype) and of
// rows registered per object. The first reserved slot holds the live object.
extern JSClass const kLiveTableClass;
extern JSClass const kLiveRowsClass;
constexpr std::size_t kLiveSlotObject = 0;

// The live object behind a native script object, or null for any other object.
inline LiveObject* nativeLiveObject(JSObject* object)
{
    JSClass const* clasp = JS::GetClass(object);
    if (clasp != &kLiveTableClass && clasp != &kLiveRowsClass)
        return nullptr;
    return static_cast<LiveObject*>(JS::GetReservedSlot(object, kLiveSlotObject).toPrivate());
}
// The function a method member reads as on a native script object, made once per object.
bool nativeMethodValue(
    JSContext* cx, JS::HandleObject wrapper, JS::HandleId id, Member const& member, JS::MutableHandleValue vp);
// Brings the property of a row name on a native script object in line with the current row.
bool syncRow(JSContext* cx, JS::HandleObject wrapper, std::string const& name);

// The object behind the prototypes of native script objects in a realm.
JSObject* newFallbackObject(JSContext* cx, JS::HandleObject proto);

}  // namespace VlCore::detail
