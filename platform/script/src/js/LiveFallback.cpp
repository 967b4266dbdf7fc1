/*
 * Answers property access on native script objects for names that neither the object nor its row
 * prototype has. One stateless proxy per realm sits behind those prototypes, so each operation
 * works out the live object from the receiver. A read tries the live object's members and then
 * passes on to the prototype below; a write goes to an existing member or creates a run-time name,
 * which then becomes an own property of the script object. The proxy itself reports no properties
 * of its own and refuses definitions.
 */
#include "js/LiveNative.h"
#include "js/EngineImpl.h"
#include "js/RowFunctions.h"
#include <js/Object.h>

namespace VlCore::detail {

namespace {

// Null for primitives and for objects that are not native wrappers, for example a plain script
// object that merely inherits from one.
LiveObject* liveReceiver(JS::HandleValue receiver)
{
    return receiver.isObject() ? nativeLiveObject(&receiver.toObject()) : nullptr;
}

// Reached through the prototype chain of a native script object for names that no row on the
// way publishes: the receiver tells which live object. Names found there (components, run-time
// ids, values stored by scripts) are answered as the proxy answers them; stores of new names
// go to the live object, where native code looks for them.
class LiveFallbackHandler : public js::BaseProxyHandler {
public:
    // Only the address matters: it identifies the handler family to the engine.
    static char const family;
    constexpr LiveFallbackHandler() : js::BaseProxyHandler(&family) {}

    bool getPrototype(JSContext*, JS::HandleObject proxy, JS::MutableHandleObject protop) const override
    {
        protop.set(js::GetStaticPrototype(proxy));
        return true;
    }

    bool get(JSContext* cx, JS::HandleObject proxy, JS::HandleValue receiver, JS::HandleId id,
        JS::MutableHandleValue vp) const override
    {
        return guarded(cx, [&] {
            JS::RootedObject proto(cx, js::GetStaticPrototype(proxy));
            LiveObject* object = liveReceiver(receiver);
            if (object) {
                // Checked before the lookup, so an invalid object fails for every name that gets
                // this far, even one the prototype below could answer.
                if (!checkValid(cx, object))
                    return false;
                Member m;
                if (findMember(cx, object, id, m)) {
                    if (!m.isMethod())
                        return readMember(cx, object, m, vp);
                    // Method functions are cached on the receiver, not on this shared proxy, so
                    // repeated reads on one object give the same function.
                    JS::RootedObject wrapper(cx, &receiver.toObject());
                    return nativeMethodValue(cx, wrapper, id, m, vp);
                }
            }
            if (!proto) {
                vp.setUndefined();
                return true;
            }
            // The original receiver is passed along, so that a getter further down sees the script
            // object and not the proxy's prototype.
            return JS_ForwardGetPropertyTo(cx, proto, id, receiver, vp);
        });
    }

    bool set(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, JS::HandleValue v, JS::HandleValue receiver,
        JS::ObjectOpResult& result) const override
    {
        return guarded(cx, [&] {
            LiveObject* object = liveReceiver(receiver);
            if (!object) {
                JS::RootedObject proto(cx, js::GetStaticPrototype(proxy));
                return proto ? JS_ForwardSetPropertyTo(cx, proto, id, v, receiver, result) : result.succeed();
            }
            if (!checkValid(cx, object))
                return false;
            Member m;
            // Stays 0 for a member that already exists; any other value marks a name created by
            // this write, which still needs its own property.
            std::uint32_t storedKey = 0;
            if (!findMember(cx, object, id, m)) {
                std::string name;
                storedKey = Runtime::get()->keyForId(cx, id, &name);
                if (!storedKey)
                    return result.succeed();  // symbols and indexes are not stored
                // A non-zero result means that no id was made. The value is dropped and the store
                // still counts as done, so strict code does not throw.
                if (object->createIDForName(String(name), kLiveReadWrite, m.id) != 0)
                    return result.succeed();
                // The failed lookup did not describe the member, so it is completed by hand;
                // createIDForName has supplied the id.
                m.where = Member::kOwn;
                m.flags = kLiveReadWrite;
            }
            // Methods cannot be overwritten. A name created above has only the read-write flag and
            // passes.
            if (m.isMethod()) {
                throwLiveError(cx, kErrReadOnly, nullptr);
                return false;
            }
            if (!writeMember(cx, object, m, v))
                return false;
            // Done only after the value was written. From then on the name is found on the script
            // object and no longer reaches this handler.
            if (storedKey) {
                auto* engine = VlScript::Engine::Impl::ofRealm(js::GetContextRealm(cx));
                JS::RootedObject wrapper(cx, &receiver.toObject());
                if (engine && engine->liveCache && !defineStored(cx, *engine->liveCache, wrapper, id, storedKey))
                    return false;
            }
            return result.succeed();
        });
    }

    // No receiver here: only the names of the prototype below count. Names scripts store are
    // own properties of the script object, found before this.
    bool has(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, bool* bp) const override
    {
        // With no prototype below, the answer is a plain false and not an error.
        JS::RootedObject proto(cx, js::GetStaticPrototype(proxy));
        *bp = false;
        return !proto || JS_HasPropertyById(cx, proto, id, bp);
    }

    bool getOwnPropertyDescriptor(JSContext*, JS::HandleObject, JS::HandleId,
        JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) const override
    {
        // No own property is ever reported; values come only through the get and set hooks.
        desc.set(mozilla::Nothing());
        return true;
    }

    bool defineProperty(JSContext*, JS::HandleObject, JS::HandleId, JS::Handle<JS::PropertyDescriptor>,
        JS::ObjectOpResult& result) const override
    {
        return result.failCantRedefineProp();
    }

    bool ownPropertyKeys(JSContext*, JS::HandleObject, JS::MutableHandleIdVector) const override { return true; }

    bool delete_(JSContext*, JS::HandleObject, JS::HandleId, JS::ObjectOpResult& result) const override
    {
        // There is nothing to remove here, so deleting succeeds, as it does for a missing name on
        // an ordinary object.
        return result.succeed();
    }

    bool getPrototypeIfOrdinary(
        JSContext*, JS::HandleObject proxy, bool* isOrdinary, JS::MutableHandleObject protop) const override
    {
        *isOrdinary = true;
        // Reporting an ordinary prototype lets the engine walk past the proxy without calling
        // getPrototype.
        protop.set(js::GetStaticPrototype(proxy));
        return true;
    }

    bool preventExtensions(JSContext*, JS::HandleObject, JS::ObjectOpResult& result) const override
    {
        // The proxy has to stay extensible, in agreement with isExtensible, which answers true.
        return result.failCantPreventExtensions();
    }

    bool isExtensible(JSContext*, JS::HandleObject, bool* extensible) const override
    {
        *extensible = true;
        return true;
    }
};

char const LiveFallbackHandler::family = 0;
LiveFallbackHandler const kFallbackHandler;

}  // namespace

JSObject* newFallbackObject(JSContext* cx, JS::HandleObject proto)
{
    // The private value stays undefined because the handler keeps no state per object. The given
    // prototype is what the handler's get, set and has forward to.
    JS::RootedValue priv(cx, JS::UndefinedValue());
    return js::NewProxyObject(cx, &kFallbackHandler, priv, proto, js::ProxyOptions());
}

}  // namespace VlCore::detail
