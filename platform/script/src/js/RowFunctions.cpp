#include "js/RowFunctions.h"
#include "js/LiveNative.h"
#include "VlCore/CallDiagnostics.h"
#include <js/Object.h>

namespace VlCore::detail {

namespace {

constexpr std::size_t kSlotId = 0;
constexpr std::size_t kSlotExtra = 1;  // method getters: the method; methods: their class tag
constexpr unsigned kSetterArity = 1;

LiveObject* thisLiveObject(JS::CallArgs const& args)
{
    if (!args.thisv().isObject())
        return nullptr;
    JSObject* self = &args.thisv().toObject();
    LiveObject* object = nativeLiveObject(self);
    return object ? object : unwrapLiveObject(self);
}

// The live object the call is for, valid; else throws error 40.
LiveObject* validThis(JSContext* cx, JS::CallArgs const& args)
{
    LiveObject* object = thisLiveObject(args);
    if (object && object->isValid())
        return object;
    throwLiveError(cx, kErrInvalidObject, nullptr);
    return nullptr;
}

std::int32_t idOf(JS::CallArgs const& args)
{
    return js::GetFunctionNativeReserved(&args.callee(), kSlotId).toInt32();
}

// Whether the receiver has the row the function was made for: a function read from one object
// may be called on any other, and only objects with a row of that name under that id may run it
// (the ids of different classes are unrelated). extra is the class tag of the prototype that
// holds the function, whose objects have the row without a lookup, or the name key of a row of
// an object's own.
bool hasRow(JSContext* cx, JS::CallArgs const& args, LiveObject* object, JS::Value extra, std::uint32_t kind)
{
    if (extra.isDouble() && nativeClassTag(&args.thisv().toObject()) == extra.toPrivate())
        return true;
    LivePropertyManager const* rows = object->getPropertyManager();
    LivePropertyManager::Entry const* entry = rows ? rows->findByID(idOf(args)) : nullptr;
    // A row of that name that is no longer of the function's kind (a method registered as a
    // property) does not run it either.
    if (!entry || entry->deleted || (kind && (entry->flags & kLiveKindMask) != kind))
        return false;
    if (extra.isInt32())
        return entry->key == std::uint32_t(extra.toInt32());
    // A prototype's function called on an object of another class: the names tell.
    JS::RootedString name(cx, JS_GetFunctionId(JS_GetObjectFunction(&args.callee())));
    String rowName;
    return name && toVlString(cx, name, rowName) && rowName.encode() == entry->name;
}

// Fails the call with the error for a missing member when the receiver lacks the row (of the
// kind, when one is given).
bool requireRow(JSContext* cx, JS::CallArgs const& args, LiveObject* object, JS::Value classTag, std::uint32_t kind = 0)
{
    if (hasRow(cx, args, object, classTag, kind))
        return true;
    if (!JS_IsExceptionPending(cx)) {
        JS::RootedString name(cx, JS_GetFunctionId(JS_GetObjectFunction(&args.callee())));
        String memberName;
        if (name && toVlString(cx, name, memberName))
            ReportCallDiagnostic(
                memberName.encode() + ": called on an object of another class, which has no such member");
        throwLiveError(cx, kErrNotFound, nullptr);
    }
    return false;
}

bool rowGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return guarded(cx, [&] {
        // The script object in this is rooted and holds the object for the length of the read.
        LiveObject* object = validThis(cx, args);
        if (!object || !requireRow(cx, args, object, js::GetFunctionNativeReserved(&args.callee(), kSlotExtra)))
            return false;
        return readMember(cx, object, Member {Member::kOwn, nullptr, idOf(args), kLiveReadWrite}, args.rval());
    });
}

bool rowSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return guarded(cx, [&] {
        LiveObject* object = validThis(cx, args);
        if (!object || !requireRow(cx, args, object, js::GetFunctionNativeReserved(&args.callee(), kSlotExtra)))
            return false;
        Member member {Member::kOwn, nullptr, idOf(args), kLiveReadWrite};
        args.rval().setUndefined();  // the callee's slot: read the id first
        return writeMember(cx, object, member, args.get(0));
    });
}

// An accessor without setter would let sloppy code write silently; read-only rows refuse.
bool readOnlySetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!validThis(cx, args))
        return false;
    throwLiveError(cx, kErrReadOnly, nullptr);
    return false;
}

bool methodGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!validThis(cx, args))
        return false;
    args.rval().set(js::GetFunctionNativeReserved(&args.callee(), kSlotExtra));
    return true;
}

bool rowMethod(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return guarded(cx, [&] {
        LiveObject* object = validThis(cx, args);
        if (!object)
            return false;
        std::int32_t id = idOf(args);
        JS::Value classTag = js::GetFunctionNativeReserved(&args.callee(), kSlotExtra);
        if (!requireRow(cx, args, object, classTag, kLiveMethod))
            return false;
        // The script object in this is rooted and holds the object until the call returns.
        return callMember(cx, object, Member {Member::kOwn, nullptr, id, kLiveMethod}, args);
    });
}

// A name a script stored: its run-time id differs from object to object, so the accessor
// carries the name's key and finds the id on the object it is called on.
LivePropertyManager::Entry const* storedEntry(LiveObject* object, JS::CallArgs const& args)
{
    auto const* runtime = object->getRuntimeProperties();
    auto key = std::uint32_t(js::GetFunctionNativeReserved(&args.callee(), kSlotExtra).toInt32());
    return runtime ? runtime->findByKey(key) : nullptr;
}

bool storedGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return guarded(cx, [&] {
        LiveObject* object = validThis(cx, args);
        if (!object)
            return false;
        auto const* entry = storedEntry(object, args);
        if (!entry) {  // native code removed it
            args.rval().setUndefined();
            return true;
        }
        return readMember(cx, object, Member {Member::kOwn, nullptr, entry->id, entry->flags}, args.rval());
    });
}

bool storedSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return guarded(cx, [&] {
        LiveObject* object = validThis(cx, args);
        if (!object)
            return false;
        Member member {Member::kOwn, nullptr, 0, kLiveReadWrite};
        if (auto const* entry = storedEntry(object, args)) {
            member.id = entry->id;
            member.flags = entry->flags;
        } else {
            JS::RootedString name(cx, JS_GetFunctionId(JS_GetObjectFunction(&args.callee())));
            String text;
            if (!name || !toVlString(cx, name, text))
                return false;
            if (object->createIDForName(text, kLiveReadWrite, member.id) != 0) {
                args.rval().setUndefined();
                return true;
            }
        }
        args.rval().setUndefined();
        return writeMember(cx, object, member, args.get(0));
    });
}

struct FunctionKind {
    JSNative native;
    unsigned arity;
};

FunctionKind kindOf(RowFunction kind)
{
    switch (kind) {
    case RowFunction::kGetter:
        return {rowGetter, 0};
    case RowFunction::kSetter:
        return {rowSetter, kSetterArity};
    case RowFunction::kReadOnlySetter:
        return {readOnlySetter, kSetterArity};
    case RowFunction::kMethodGetter:
        return {methodGetter, 0};
    case RowFunction::kStoredGetter:
        return {storedGetter, 0};
    case RowFunction::kStoredSetter:
        return {storedSetter, kSetterArity};
    case RowFunction::kMethod:
        break;
    }
    return {rowMethod, 0};
}

JSObject* sharedFunction(JSContext* cx, LiveRealmCache& cache, JS::HandleId name, std::int32_t id,
    std::uint32_t nameKey, RowFunction kind, JS::HandleValue extra)
{
    void const* classTag = extra.isDouble() ? extra.toPrivate() : nullptr;
    auto& slot = cache.functions[LiveRealmCache::FunctionKey {id, kind, nameKey, classTag}];
    if (slot)
        return slot->get();
    FunctionKind what = kindOf(kind);
    JSFunction* fun = js::NewFunctionByIdWithReserved(cx, what.native, what.arity, 0, name);
    if (!fun)
        return nullptr;
    JSObject* object = JS_GetFunctionObject(fun);
    js::SetFunctionNativeReserved(object, kSlotId, JS::Int32Value(id));
    js::SetFunctionNativeReserved(object, kSlotExtra, extra);
    slot = std::make_unique<JS::PersistentRootedObject>(cx, object);
    return object;
}

JSObject* rowFunction(JSContext* cx, LiveRealmCache& cache, JS::HandleId name, LivePropertyManager::Entry const& row,
    RowFunction kind, JS::HandleValue extra)
{
    // Read-only setters need no id: one per realm.
    bool shared = kind == RowFunction::kReadOnlySetter;
    return sharedFunction(cx, cache, name, shared ? 0 : row.id, shared ? 0 : row.key, kind, extra);
}

}  // namespace

bool rowKey(JSContext* cx, std::string const& name, JS::MutableHandleId key)
{
    JS::RootedString atom(cx, JS_AtomizeAndPinStringN(cx, name.data(), name.size()));
    return atom && JS_StringToId(cx, atom, key);
}

bool defineStored(
    JSContext* cx, LiveRealmCache& cache, JS::HandleObject wrapper, JS::HandleId name, std::uint32_t nameKey)
{
    JS::RootedValue key(cx, JS::Int32Value(std::int32_t(nameKey)));
    JS::RootedObject getter(cx, sharedFunction(cx, cache, name, 0, nameKey, RowFunction::kStoredGetter, key));
    JS::RootedObject setter(
        cx, getter ? sharedFunction(cx, cache, name, 0, nameKey, RowFunction::kStoredSetter, key) : nullptr);
    // Configurable: delete takes it off again (the class hook forgets the value).
    return setter && JS_DefinePropertyById(cx, wrapper, name, getter, setter, 0);
}

bool defineRow(JSContext* cx, LiveRealmCache& cache, JS::HandleObject target, LivePropertyManager::Entry const& row,
    void const* classTag)
{
    JS::RootedId key(cx);
    if (!rowKey(cx, row.name, &key))
        return false;
    std::uint32_t kind = row.flags & kLiveKindMask;
    JS::RootedValue none(cx, JS::UndefinedValue());
    // What lets the row's functions check their receiver: the class tag on a prototype, else the
    // name's key.
    JS::RootedValue tagValue(
        cx, classTag ? JS::PrivateValue(const_cast<void*>(classTag)) : JS::Int32Value(std::int32_t(row.key)));
    JS::RootedObject getter(cx), setter(cx);
    if (kind == kLiveMethod) {
        JS::RootedObject method(cx, rowFunction(cx, cache, key, row, RowFunction::kMethod, tagValue));
        if (!method)
            return false;
        JS::RootedValue methodValue(cx, JS::ObjectValue(*method));
        // On a prototype the method is a plain value the inline caches load without a call;
        // writable, so that a write reaches the instance, whose class refuses it with error 33.
        if (classTag)
            return JS_DefinePropertyById(cx, target, key, methodValue, JSPROP_PERMANENT);
        getter = rowFunction(cx, cache, key, row, RowFunction::kMethodGetter, methodValue);
    } else {
        getter = rowFunction(cx, cache, key, row, RowFunction::kGetter, tagValue);
    }
    bool const readOnly = kind == kLiveReadOnly || kind == kLiveMethod;
    setter = rowFunction(cx, cache, key, row, readOnly ? RowFunction::kReadOnlySetter : RowFunction::kSetter,
        readOnly ? none : tagValue);
    if (!getter || !setter)
        return false;
    // Not enumerable: the object's enumerate hook lists rows in the order scripts know.
    return JS_DefinePropertyById(cx, target, key, getter, setter, 0);
}

}  // namespace VlCore::detail
