/*
 * Lets scripts use live objects: wrapLiveObject turns an object into a script object and
 * unwrapLiveObject finds the way back. Objects that cannot be wrapped natively get a proxy, whose
 * traps look a key up with findMember, then read, write or call through the helpers of Members and
 * turn to the static prototype where a lookup may go on. The runtime's table keeps one wrapper per
 * object and realm. A proxy owns one reference to its object, taken when it is made and given back
 * in finalize.
 */
#include "js/EngineImpl.h"
#include "js/LiveNative.h"
#include "js/Members.h"
#include "VlCore/LivePropertyManager.h"
#include <js/Object.h>
#include <js/Wrapper.h>
#include <set>

namespace VlCore::detail {

namespace {

// Reserved slots of a live object's wrapper.
constexpr std::size_t kSlotMethods = 0;   // object caching the bound functions of method rows
// Must hold a boolean, because isCallable reads it with toBoolean.
constexpr std::size_t kSlotCallable = 1;  // class objects can be called and constructed
// finalize gets no JSContext to ask for the realm, yet needs it to find the wrapper's entry in the
// runtime's table.
constexpr std::size_t kSlotRealm = 2;

// The count must cover the highest slot index above plus one: kSlotRealm is 2, so 3.
JSClass const kLiveProxyClass = PROXY_CLASS_DEF("LiveObject", JSCLASS_HAS_RESERVED_SLOTS(3));

// className hands out a bare pointer, so the text must outlive the call. A std::set never moves
// its nodes, which keeps earlier pointers valid as names are added; nothing may be erased from it.
char const* internClassName(String const& name)
{
    static std::set<std::string> names;
    return names.insert(name.encode()).first->c_str();
}

class LiveProxyHandler : public js::BaseProxyHandler {
public:
    // Only the address counts: unwrapLiveObject compares it to tell these proxies from those of
    // other handlers.
    static char const family;
    constexpr LiveProxyHandler() : js::BaseProxyHandler(&family) {}

    // The prototype is fixed at creation; the traps below consult it themselves.
    bool getPrototype(JSContext*, JS::HandleObject proxy, JS::MutableHandleObject protop) const override
    {
        protop.set(js::GetStaticPrototype(proxy));
        return true;
    }

    // The pointer is borrowed from the proxy's own reference. Call this only on a proxy of this
    // family, as the cast checks nothing.
    static LiveObject* live(JSObject* proxy)
    {
        return static_cast<LiveObject*>(js::GetProxyPrivate(proxy).toPrivate());
    }

    // Repeated reads give the same function, so obj.f === obj.f holds. The cache hangs on the
    // proxy's slot, which keeps it and its functions alive as long as the proxy.
    static bool methodValue(
        JSContext* cx, JS::HandleObject proxy, JS::HandleId id, Member const& m, JS::MutableHandleValue vp)
    {
        auto store = [&](JSObject* cache) { js::SetProxyReservedSlot(proxy, kSlotMethods, JS::ObjectValue(*cache)); };
        return cachedMethodValue(cx, js::GetProxyReservedSlot(proxy, kSlotMethods), store, live(proxy), id, m, vp);
    }

    bool get(JSContext* cx, JS::HandleObject proxy, JS::HandleValue receiver, JS::HandleId id,
        JS::MutableHandleValue vp) const override
    {
        return guarded(cx, [&] {
            LiveObject* object = live(proxy);
            // Checked before the lookup, so on an invalidated object even an inherited or unknown
            // name throws.
            if (!checkValid(cx, object))
                return false;
            Member m;
            if (!findMember(cx, object, id, m)) {
                JS::RootedObject proto(cx, js::GetStaticPrototype(proxy));
                if (!proto) {
                    vp.setUndefined();
                    return true;
                }
                // Passes the original receiver on, so an inherited getter sees the object the
                // script read from.
                return JS_ForwardGetPropertyTo(cx, proto, id, receiver, vp);
            }
            if (m.isMethod())
                return methodValue(cx, proxy, id, m, vp);
            return readMember(cx, object, m, vp);
        });
    }

    // The receiver is unused: a write that arrives through an object inheriting from the proxy
    // still lands on the live object. The prototype is not asked either; an unknown name becomes a
    // new run-time property.
    bool set(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, JS::HandleValue v, JS::HandleValue,
        JS::ObjectOpResult& result) const override
    {
        return guarded(cx, [&] {
            LiveObject* object = live(proxy);
            if (!checkValid(cx, object))
                return false;
            Member m;
            if (!findMember(cx, object, id, m)) {
                std::string name;
                if (!Runtime::get()->keyForId(cx, id, &name))
                    return result.succeed();  // symbols and indexes are not stored
                // An object that refuses the name ignores the write. Reporting success keeps
                // strict code from throwing.
                if (object->createIDForName(String(name), kLiveReadWrite, m.id) != 0)
                    return result.succeed();
                // createIDForName filled in only the id; the rest must be set so that the new
                // member is written to the object itself.
                m.where = Member::kOwn;
                m.flags = kLiveReadWrite;
            }
            // Only methods are refused here. A read-only row goes on to writeMember, where the
            // code returned by put decides.
            if (m.isMethod()) {
                throwLiveError(cx, kErrReadOnly, nullptr);
                return false;
            }
            return writeMember(cx, object, m, v) && result.succeed();
        });
    }

    bool has(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, bool* bp) const override
    {
        return guarded(cx, [&] {
            Member m;
            if (findMember(cx, live(proxy), id, m)) {
                *bp = true;
                return true;
            }
            // Reached only when the object itself lacks the name. Without a prototype the answer
            // stays false.
            JS::RootedObject proto(cx, js::GetStaticPrototype(proxy));
            *bp = false;
            return !proto || JS_HasPropertyById(cx, proto, id, bp);
        });
    }

    bool hasOwn(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, bool* bp) const override
    {
        return guarded(cx, [&] {
            Member m;
            *bp = findMember(cx, live(proxy), id, m);
            return true;
        });
    }

    // Building a descriptor reads the current value, so it runs the member's native get and can
    // fail like a plain read. A missing name gives Nothing even on an invalidated object, since
    // validity is checked after the lookup.
    bool getOwnPropertyDescriptor(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
        JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) const override
    {
        return guarded(cx, [&] {
            LiveObject* object = live(proxy);
            Member m;
            if (!findMember(cx, object, id, m)) {
                desc.set(mozilla::Nothing());
                return true;
            }
            if (!checkValid(cx, object))
                return false;
            JS::RootedValue value(cx);
            bool ok = m.isMethod() ? methodValue(cx, proxy, id, m, &value) : readMember(cx, object, m, &value);
            if (!ok)
                return false;
            // Members are always reported configurable. A hidden method gets that attribute alone,
            // while a visible read/write row also becomes enumerable and writable.
            JS::PropertyAttributes attrs {JS::PropertyAttribute::Configurable};
            if (!(m.flags & kLiveHidden))
                attrs += JS::PropertyAttribute::Enumerable;
            if ((m.flags & kLiveKindMask) == kLiveReadWrite)
                attrs += JS::PropertyAttribute::Writable;
            desc.set(mozilla::Some(JS::PropertyDescriptor::Data(value, attrs)));
            return true;
        });
    }

    bool defineProperty(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, JS::Handle<JS::PropertyDescriptor> desc,
        JS::ObjectOpResult& result) const override
    {
        // Accessors and descriptors without a value cannot be stored. failReadOnly records the
        // refusal and returns true, so the caller decides whether to throw.
        if (!desc.isDataDescriptor() || !desc.hasValue())
            return result.failReadOnly();
        JS::RootedValue value(cx, desc.value());
        JS::RootedValue receiver(cx, JS::ObjectValue(*proxy));
        // The requested attributes are dropped; only the value is kept, under the same rules as an
        // assignment.
        return set(cx, proxy, id, value, receiver, result);
    }

    bool ownPropertyKeys(JSContext* cx, JS::HandleObject proxy, JS::MutableHandleIdVector props) const override
    {
        return guarded(cx, [&] {
            LiveObject* object = live(proxy);
            // Returns false only on failure, which ends the whole listing; a missing manager or a
            // skipped entry must therefore count as success.
            auto add = [&](LivePropertyManager const* manager) {
                if (!manager)
                    return true;
                for (auto const* entry : manager->entries()) {
                    if (entry->name.empty() || (entry->flags & kLiveHidden))
                        continue;
                    JS::PropertyKey key = Runtime::get()->idForName(cx, entry->name);
                    if (key.isVoid() || !props.append(key))
                        return false;
                }
                return true;
            };
            // The order of these three steps is the order scripts see: own rows, component rows,
            // then names added at run time.
            if (!add(object->getPropertyManager()))
                return false;
            for (auto* component : object->getComponents())
                if (!add(component->getPropertyManager()))
                    return false;
            return add(object->getRuntimeProperties());
        });
    }

    bool delete_(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, JS::ObjectOpResult& result) const override
    {
        return guarded(cx, [&] {
            LiveObject* object = live(proxy);
            std::string name;
            if (!Runtime::get()->keyForId(cx, id, &name))
                return result.succeed();
            auto const* runtime = object->getRuntimeProperties();
            // Only names added at run time can go. Deleting a declared row or an unknown name
            // changes nothing but still reports success.
            if (auto const* entry = runtime ? runtime->findByName(name) : nullptr)
                object->deleteID(entry->id);
            return result.succeed();
        });
    }

    // An ordinary prototype lets the engine walk the chain without calling getPrototype, so both
    // must give the same object.
    bool getPrototypeIfOrdinary(
        JSContext*, JS::HandleObject proxy, bool* isOrdinary, JS::MutableHandleObject protop) const override
    {
        *isOrdinary = true;
        protop.set(js::GetStaticPrototype(proxy));
        return true;
    }

    bool preventExtensions(JSContext*, JS::HandleObject, JS::ObjectOpResult& result) const override
    {
        // Names can be added at any time, so Object.freeze and its kin fail here, and isExtensible
        // has to keep answering true to match.
        return result.failCantPreventExtensions();
    }

    bool isExtensible(JSContext*, JS::HandleObject, bool* extensible) const override
    {
        *extensible = true;
        return true;
    }

    bool call(JSContext* cx, JS::HandleObject proxy, JS::CallArgs const& args) const override
    {
        return guarded(cx, [&] {
            LiveObject* object = live(proxy);
            if (!checkValid(cx, object))
                return false;
            // Declared before the arguments and the result, so it is released after them, once the
            // result has been converted.
            LiveRef hold(object);
            Array arguments(args.length());
            // All arguments are converted before the native call, so a failed conversion leaves
            // the object uncalled.
            for (unsigned i = 0; i < args.length(); ++i)
                if (!toVariant(cx, args[i], arguments.at(i)))
                    return false;
            Variant result;
            Error error;
            int code = object->callAsFunction(arguments, result, &error);
            if (code) {
                throwLiveError(cx, code, &error);
                return false;
            }
            return toValue(cx, result, args.rval());
        });
    }

    // Clones the class object, then initializes the clone with the script's arguments. Only a
    // clone whose initialize returned 0 reaches the script.
    bool construct(JSContext* cx, JS::HandleObject proxy, JS::CallArgs const& args) const override
    {
        return guarded(cx, [&] {
            LiveObject* classObject = live(proxy);
            if (!checkValid(cx, classObject))
                return false;
            LiveObject* instance = classObject->clone();
            if (!instance) {
                throwLiveError(cx, kErrNotFound, nullptr);
                return false;
            }
            Variant holder;
            // The holder must take the instance before the release below, or the count could drop
            // to zero in between. From then on each early return lets the holder dispose of it.
            holder.setLiveObject(instance);
            instance->release();  // the holder keeps the creator's reference
            Array arguments(args.length());
            for (unsigned i = 0; i < args.length(); ++i)
                if (!toVariant(cx, args[i], arguments.at(i)))
                    return false;
            Error error;
            if (int code = instance->initialize(arguments, &error)) {
                throwLiveError(cx, code, &error);
                return false;
            }
            return toValue(cx, holder, args.rval());
        });
    }

    bool isCallable(JSObject* proxy) const override
    {
        // wrapLiveObject fills this slot once, so whether an object is callable does not change
        // later.
        return js::GetProxyReservedSlot(proxy, kSlotCallable).toBoolean();
    }

    bool isConstructor(JSObject* proxy) const override { return isCallable(proxy); }

    char const* className(JSContext*, JS::HandleObject proxy) const override
    {
        return internClassName(live(proxy)->getClassName());
    }

    void finalize(JS::GCContext*, JSObject* proxy) const override
    {
        LiveObject* object = live(proxy);
        auto* realm = static_cast<JS::Realm*>(js::GetProxyReservedSlot(proxy, kSlotRealm).toPrivate());
        // The runtime may already be gone when the last wrappers are collected.
        if (Runtime* rt = Runtime::get())
            rt->forgetWrapper(object, realm, proxy);
        // Comes last, as it may destroy the object whose address forgetWrapper looks up.
        object->release();
    }

    // finalize changes the runtime's table and a reference count, so it must not run on a helper
    // thread.
    bool finalizeInBackground(JS::Value const&) const override { return false; }
};

char const LiveProxyHandler::family = 0;
// Holds no state of its own, so one instance serves all proxies.
LiveProxyHandler const kHandler;

}  // namespace

// The object must not be null. Returns null when no wrapper could be made.
JSObject* wrapLiveObject(JSContext* cx, LiveObject* object)
{
    Runtime* rt = Runtime::get();
    JS::Realm* realm = js::GetContextRealm(cx);
    // Reusing the wrapper keeps identity: the same object compares equal to itself within a realm.
    if (JSObject* existing = rt->findWrapper(object, realm))
        return existing;
    auto* engine = VlScript::Engine::Impl::ofRealm(realm);
    if (engine && wrapsNatively(object)) {
        if (!engine->liveCache)
            engine->liveCache = std::make_unique<LiveRealmCache>();
        return newNativeWrapper(cx, *engine->liveCache, object);
    }
    JS::RootedObject proto(cx, VlScript::livePrototype(cx));
    if (!proto)
        return nullptr;
    JS::RootedValue priv(cx, JS::PrivateValue(object));
    js::ProxyOptions options;
    options.setClass(&kLiveProxyClass);
    // The new proxy is held by a raw pointer, so no step that may collect garbage should be put
    // between here and the return.
    JSObject* proxy = js::NewProxyObject(cx, &kHandler, priv, proto, options);
    if (!proxy)
        return nullptr;
    bool isClass = object->isClassObject();
    js::SetProxyReservedSlot(proxy, kSlotCallable, JS::BooleanValue(isClass));
    js::SetProxyReservedSlot(proxy, kSlotRealm, JS::PrivateValue(realm));
    // Counted only once the proxy exists, so a failed creation leaves no stray reference; finalize
    // gives it back.
    object->addRef();
    rt->addWrapper(object, realm, proxy);
    return proxy;
}

// Returns a borrowed pointer, or null for anything that is not a live object's wrapper. The direct
// checks come first and spare the common cases the unwrapping.
LiveObject* unwrapLiveObject(JSObject* object)
{
    if (!object)
        return nullptr;
    if (LiveObject* live = nativeLiveObject(object))
        return live;
    if (js::IsProxy(object) && js::GetProxyHandler(object)->family() == &LiveProxyHandler::family)
        return LiveProxyHandler::live(object);
    // The object may be a wrapper from another compartment. This gives null if access is denied,
    // so both kinds are tested again on what comes out.
    object = js::CheckedUnwrapStatic(object);
    if (LiveObject* live = object ? nativeLiveObject(object) : nullptr)
        return live;
    if (!object || !js::IsProxy(object) || js::GetProxyHandler(object)->family() != &LiveProxyHandler::family)
        return nullptr;
    return LiveProxyHandler::live(object);
}

}  // namespace VlCore::detail
