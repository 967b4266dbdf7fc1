/*
 * Puts objects with the members value, add and make onto an engine's global, written directly
 * against the SpiderMonkey API. One object has plain enumerable properties of its own; the other
 * takes its members from a prototype, with a getter for value and a make whose objects have a
 * finalizer. A function that forces a garbage collection stands beside them. Both define functions
 * need a live context and an engine, and return false otherwise.
 */
#include "VlScript/Baseline.h"
#include "js/EngineImpl.h"

namespace VlScript {

namespace {

// Adds exactly three arguments. A missing one reads as undefined, which ToNumber turns into NaN,
// and so the sum is NaN too.
bool add(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double sum = 0;
    for (unsigned i = 0; i < 3; ++i) {
        double d = 0;
        // The conversion may run script, such as a valueOf, and may throw; false passes the
        // pending exception on to the caller.
        if (!JS::ToNumber(cx, args.get(i), &d))
            return false;
        sum += d;
    }
    args.rval().setNumber(sum);
    return true;
}

bool make(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* object = JS_NewPlainObject(cx);
    if (!object)
        return false;
    args.rval().setObject(*object);
    return true;
}

// Does nothing by design of its body, yet its presence in the class makes the collector finalize
// each such object.
void finalizeNothing(JS::GCContext*, JSObject*) {}

JSClassOps const kFinalizedOps
    = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeNothing, nullptr, nullptr, nullptr};
// The foreground flag has finalizers run on the main thread and not on a helper thread.
JSClass const kFinalizedClass = {"Finalized", JSCLASS_FOREGROUND_FINALIZE, &kFinalizedOps, JS_NULL_CLASS_SPEC,
    JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};

bool makeFinalized(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* object = JS_NewObject(cx, &kFinalizedClass);
    if (!object)
        return false;
    args.rval().setObject(*object);
    return true;
}

// The getter behind value; it answers 1 like the data property of the plain object.
bool one(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(1.0);
    return true;
}

}  // namespace

bool defineNativeAccessorObject(Engine* engine, char const* name)
{
    JSContext* cx = VlCore::detail::Runtime::cx();
    if (!cx || !engine)
        return false;
    // Rooted because each call below may allocate and so start a collection, which can move or
    // free unrooted objects.
    JS::RootedObject global(cx, engine->impl()->global->get());
    JSAutoRealm realm(cx, global);
    JS::RootedObject proto(cx, JS_NewPlainObject(cx));
    JS::RootedObject object(cx, proto ? JS_NewObjectWithGivenProto(cx, nullptr, proto) : nullptr);
    // The chain stops at the first failure. The getter has no setter beside it, so value is
    // read-only, and the zero flags keep the prototype's members out of enumeration. The global
    // gets its property last, once the object is complete.
    return object && JS_DefineProperty(cx, proto, "value", one, nullptr, 0)
        && JS_DefineFunction(cx, proto, "add", add, 3, 0) && JS_DefineFunction(cx, proto, "make", makeFinalized, 0, 0)
        && JS_DefineProperty(cx, global, name, object, JSPROP_ENUMERATE);
}

// Runs a full collection at once, or does nothing if there is no context.
void collectGarbage()
{
    if (JSContext* cx = VlCore::detail::Runtime::cx())
        JS_GC(cx);
}

bool defineBaselineObject(Engine* engine, char const* name)
{
    JSContext* cx = VlCore::detail::Runtime::cx();
    if (!cx || !engine)
        return false;
    JS::RootedObject global(cx, engine->impl()->global->get());
    JSAutoRealm realm(cx, global);
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    // Here the value is stored in the object itself, so reading it calls no native code, and
    // script may overwrite it.
    return object && JS_DefineProperty(cx, object, "value", 1.0, JSPROP_ENUMERATE)
        && JS_DefineFunction(cx, object, "add", add, 3, JSPROP_ENUMERATE)
        && JS_DefineFunction(cx, object, "make", make, 0, JSPROP_ENUMERATE)
        && JS_DefineProperty(cx, global, name, object, JSPROP_ENUMERATE);
}

}  // namespace VlScript
