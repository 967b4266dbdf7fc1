/*
 * Builds the global object of a script realm and fills it lazily. newGlobalObject stores the
 * engine in the realm, and the other functions get back to it through ofRealm. When a script first
 * uses an unknown name, resolveGlobal looks among the standard classes, then the rows of the
 * global live object's components, then the registered class objects, and defines what it finds as
 * a property. Later reads and writes of a component value go through the native accessors, which
 * look up the member by id on each call.
 */
#include "js/EngineImpl.h"
#include "js/Members.h"
#include "VlCore/LivePropertyManager.h"
#include <js/Object.h>
#include "VlCore/Localizer.h"

namespace VlScript {

using namespace VlCore;
using namespace VlCore::detail;

namespace {

// The reserved slot of an accessor function that holds its member id, so that one getter and one
// setter native serve all rows.
constexpr std::size_t kSlotId = 0;

bool accessor(JSContext* cx, unsigned argc, JS::Value* vp, bool write)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::int32_t id = js::GetFunctionNativeReserved(&args.callee(), kSlotId).toInt32();
    return guarded(cx, [&] {
        LiveObject* global = globalLiveObjectOf(cx);
        if (!global) {
            args.rval().setUndefined();
            return true;
        }
        // Held for the whole call, since reading or writing a member can run other code while the
        // global is in use.
        LiveRef hold(global);
        Member m = memberForID(global, id);
        if (!write)
            return readMember(cx, global, m, args.rval());
        // The result is set before the write, as the value to be stored is still read from args
        // afterwards and a setter returns undefined.
        args.rval().setUndefined();
        return writeMember(cx, global, m, args.get(0));
    });
}

bool getterNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return accessor(cx, argc, vp, false);
}
bool setterNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return accessor(cx, argc, vp, true);
}

JSObject* accessorFunction(JSContext* cx, JS::HandleId id, std::int32_t memberId, bool write)
{
    // The declared argument count follows the kind: 1 for a setter, 0 for a getter. The id gives
    // the function its name.
    JSFunction* fun = js::NewFunctionByIdWithReserved(cx, write ? setterNative : getterNative, write ? 1 : 0, 0, id);
    if (!fun)
        return nullptr;
    JSObject* obj = JS_GetFunctionObject(fun);
    js::SetFunctionNativeReserved(obj, kSlotId, JS::Int32Value(memberId));
    return obj;
}

// Globals appear on first use: component rows become accessors or functions, registered
// script classes their class objects.
bool resolveGlobal(JSContext* cx, JS::HandleObject global, JS::HandleId id, bool* resolved)
{
    *resolved = false;
    // Standard classes come first, so a component row named like one of them, such as "Array",
    // does not replace it.
    if (!JS_ResolveStandardClass(cx, global, id, resolved))
        return false;
    // Symbols and integer ids end here unresolved: rows and classes are looked up by string names
    // only.
    if (*resolved || !id.isString())
        return true;
    return guarded(cx, [&] {
        Engine::Impl* engine = Engine::Impl::ofRealm(js::GetContextRealm(cx));
        if (!engine || !engine->globalLive)
            return true;
        std::string name;
        // One call yields both forms of the name: the key for the component rows and the text for
        // the class lookup further down.
        std::uint32_t key = Runtime::get()->keyForId(cx, id, &name);
        for (auto* component : engine->globalLive->getComponents()) {
            auto* manager = component->getPropertyManager();
            auto const* entry = manager ? manager->findByKey(key) : nullptr;
            // Components are asked in order and the first one with the name wins; a later row of
            // the same name stays hidden.
            if (!entry)
                continue;
            if ((entry->flags & kLiveKindMask) == kLiveMethod) {
                JSFunction* fun = newMethodFunction(cx, id, entry->id, kMethodOfGlobal);
                if (!fun)
                    return false;
                JS::RootedValue value(cx, JS::ObjectValue(*JS_GetFunctionObject(fun)));
                // Neither read-only nor permanent, so a script may replace or delete a global
                // function, while the accessors below are permanent.
                if (!JS_DefinePropertyById(cx, global, id, value, JSPROP_ENUMERATE))
                    return false;
            } else {
                JS::RootedObject getter(cx, accessorFunction(cx, id, entry->id, false));
                JS::RootedObject setter(cx, accessorFunction(cx, id, entry->id, true));
                if (!getter || !setter
                    || !JS_DefinePropertyById(cx, global, id, getter, setter, JSPROP_ENUMERATE | JSPROP_PERMANENT))
                    return false;
            }
            *resolved = true;
            return true;
        }
        // Reached only when no component publishes the name. The class object is defined with no
        // attributes, which keeps it out of enumeration but leaves it writable.
        if (LiveObject* classObject = LiveObject::getFactory(String(name))) {
            JS::RootedValue value(cx);
            Variant holder;
            holder.setLiveObject(classObject);
            if (!toValue(cx, holder, &value) || !JS_DefinePropertyById(cx, global, id, value, 0))
                return false;
            *resolved = true;
        }
        // With resolved still false this is no error: the engine goes on as for a name that does
        // not exist.
        return true;
    });
}

// Without an enumerate hook, a lazily defined global is listed only after its first use. The trace
// hook is required of every global class.
JSClassOps const kGlobalOps = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    resolveGlobal,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    JS_GlobalObjectTraceHook,
};

JSClass const kGlobalClass
    = {"global", JSCLASS_GLOBAL_FLAGS, &kGlobalOps, JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};

// localize(text): a "$$$/key=default" text through the core's localizers.
bool localizeNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return guarded(cx, [&] {
        Variant text;
        // A missing argument reads as undefined and is converted like any other value, so
        // localize() looks up the text "undefined". A failed conversion leaves its exception
        // pending.
        JS::RootedString str(cx, JS::ToString(cx, args.get(0)));
        String value;
        if (!str || !toVlString(cx, str, value))
            return false;
        text.setString(Localizer::localize(value));
        return toValue(cx, text, args.rval());
    });
}

bool liveToString(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return guarded(cx, [&] {
        // A receiver that is no live object gets the text a plain object would give instead of an
        // error.
        LiveObject* object = args.thisv().isObject() ? unwrapLiveObject(&args.thisv().toObject()) : nullptr;
        Variant text;
        text.setString(object ? object->toString() : String("[object Object]"));
        return toValue(cx, text, args.rval());
    });
}

}  // namespace

JSObject* livePrototype(JSContext* cx)
{
    Engine::Impl* engine = Engine::Impl::ofRealm(js::GetContextRealm(cx));
    if (!engine)
        return JS::GetRealmObjectPrototype(cx);
    // Made once per engine, on first demand, with the realm's Object.prototype behind it. The
    // persistent root keeps it alive and its pointer current across collections.
    if (!engine->livePrototype) {
        JS::RootedObject base(cx, JS::GetRealmObjectPrototype(cx));
        JS::RootedObject proto(cx, JS_NewObjectWithGivenProto(cx, nullptr, base));
        if (!proto || !JS_DefineFunction(cx, proto, "toString", liveToString, 0, 0))
            return nullptr;
        engine->livePrototype = std::make_unique<JS::PersistentRootedObject>(cx, proto);
    }
    return engine->livePrototype->get();
}

JSObject* newGlobalObject(JSContext* cx, Engine::Impl* engine)
{
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global)
        return nullptr;
    JSAutoRealm realm(cx, global);
    // This must precede the definitions below and any script: resolveGlobal, the accessors and
    // livePrototype find the engine only through this pointer.
    JS::SetRealmPrivate(js::GetContextRealm(cx), engine);
    if (!JS::InitRealmStandardClasses(cx) || !JS_DefineFunction(cx, global, "localize", localizeNative, 1, 0))
        return nullptr;
    return global;
}

Engine::Impl* Engine::Impl::ofRealm(JS::Realm* realm)
{
    return realm ? static_cast<Engine::Impl*>(JS::GetRealmPrivate(realm)) : nullptr;
}

}  // namespace VlScript

namespace VlCore::detail {

LiveObject* globalLiveObjectOf(JSContext* cx)
{
    // Null when the realm has no engine or the engine has no global live object; accessor then
    // answers undefined.
    auto* engine = VlScript::Engine::Impl::ofRealm(js::GetContextRealm(cx));
    return engine ? engine->globalLive : nullptr;
}

}  // namespace VlCore::detail
