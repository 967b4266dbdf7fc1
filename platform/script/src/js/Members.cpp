/*
 * Finds the member a script key names and carries out reads, writes and calls on it. findMember
 * and memberForID produce a Member that says whether the object or one of its components answers
 * for an id, and readMember, writeMember and callMember send the request there. Each converts
 * script values to native ones, checks the returned code and throws on failure. Method functions
 * store an id and an owner code, from which methodNative works out the Member again at each call.
 */
#include "js/Members.h"
#include "js/CallRecords.h"
#include "VlCore/LivePropertyManager.h"

namespace VlCore::detail {

namespace {

constexpr std::size_t kSlotId = 0;
constexpr std::size_t kSlotOwner = 1;

// Code 0 means success. The false returned after throwing goes straight back to the engine as the
// native's result.
bool throwIfFailed(JSContext* cx, int code, Error const& error)
{
    if (code == 0)
        return true;
    throwLiveError(cx, code, &error);
    return false;
}

// out must already have room for each argument.
bool toArguments(JSContext* cx, JS::CallArgs const& args, Array& out)
{
    for (unsigned i = 0; i < args.length(); ++i)
        if (!toVariantFast(cx, args[i], out.at(i)))
            return false;
    return true;
}

bool methodNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* callee = &args.callee();
    // Both slots are read up front, because the return value is later written over the callee's
    // place in vp.
    std::int32_t id = js::GetFunctionNativeReserved(callee, kSlotId).toInt32();
    std::int32_t owner = js::GetFunctionNativeReserved(callee, kSlotOwner).toInt32();
    return guarded(cx, [&] {
        LiveObject* object = nullptr;
        // A global's method ignores this, so it also works when called as a plain function.
        if (owner == kMethodOfGlobal)
            object = globalLiveObjectOf(cx);
        else if (args.thisv().isObject())
            object = unwrapLiveObject(&args.thisv().toObject());
        if (!object || !object->isValid()) {
            throwLiveError(cx, kErrInvalidObject, nullptr);
            return false;
        }
        // The engine's global object is no wrapper: hold it while its member runs.
        LiveRef hold(owner == kMethodOfGlobal ? object : nullptr);
        // Stays in force for owner 0 and for a component index this object does not have; the
        // object's own call then gets the id.
        Member member {Member::kOwn, nullptr, id, kLiveMethod};
        auto const& components = object->getComponents();
        // Owner 3 gives index 1. Owners 0 and 1 wrap round to huge values, which the owner test
        // below keeps from being used.
        std::size_t index = std::size_t(owner - kMethodOfComponent);
        if (owner == kMethodOfGlobal)
            member = memberForID(object, id);
        else if (owner >= kMethodOfComponent && index < components.size())
            member = Member {Member::kComponent, components[index], id, kLiveMethod};
        return callMember(cx, object, member, args);
    });
}

}  // namespace

LiveObject* globalLiveObjectOf(JSContext* cx);

bool findMember(JSContext* cx, LiveObject* object, JS::HandleId id, Member& member)
{
    Runtime* rt = Runtime::get();
    auto* manager = object->getPropertyManager();
    // Raw bits identify a key only while its atom lives. That is why just pinned keys are
    // remembered further down: a freed atom's address could come back as another name.
    std::uint64_t bits = id.get().asRawBits();
    if (auto const* entry = manager ? manager->cached(bits) : nullptr) {
        member = Member {Member::kOwn, nullptr, entry->id, entry->flags};
        return true;
    }
    bool pinned = false;
    std::uint32_t key = rt->keyForId(cx, id, nullptr, &pinned);
    // Zero marks a key that is no name.
    if (!key)
        return false;
    if (manager) {
        if (auto const* entry = manager->findByKey(key)) {
            if (pinned)
                manager->remember(bits, entry);
            member = Member {Member::kOwn, nullptr, entry->id, entry->flags};
            return true;
        }
    }
    // Hits here are not remembered, since a cached entry is always taken as the object's own.
    for (auto* component : object->getComponents()) {
        auto* manager = component->getPropertyManager();
        if (auto const* entry = manager ? manager->findByKey(key) : nullptr) {
            member = Member {Member::kComponent, component, entry->id, entry->flags};
            return true;
        }
    }
    // The text is fetched only now, as the lookups above manage with the numeric key.
    std::string name;
    rt->keyForId(cx, id, &name);
    std::int32_t memberId = 0;
    if (object->getIDForName(String(name), memberId) != 0)
        return false;
    // Flags of 0 tell nothing about the kind, so the name is treated as read/write.
    std::uint32_t flags = object->getFlagsForID(memberId);
    member = Member {Member::kOwn, nullptr, memberId, flags ? flags : std::uint32_t(kLiveReadWrite)};
    return true;
}

// Flags of 0 count as an unknown id. The object wins over its components, and an id nobody knows
// is passed on as the object's own method.
Member memberForID(LiveObject* object, std::int32_t id)
{
    if (std::uint32_t flags = object->getFlagsForID(id))
        return Member {Member::kOwn, nullptr, id, flags};
    for (auto* component : object->getComponents()) {
        if (std::uint32_t flags = component->getFlagsForID(id))
            return Member {Member::kComponent, component, id, flags};
    }
    return Member {Member::kOwn, nullptr, id, kLiveMethod};
}

// The callers reach the object through a rooted wrapper, which holds a reference to it for as
// long as it lives, so the object outlasts the call without a count of its own.
bool readMember(JSContext* cx, LiveObject* object, Member const& member, JS::MutableHandleValue vp)
{
    CallRecords records;
    Variant& result = records.result();
    Error& error = records.error();
    int code = member.where == Member::kComponent ? member.component->get(*object, member.id, result, &error)
                                                  : object->get(member.id, result, &error);
    // The result is converted only after success, so a failed read leaves vp alone.
    return throwIfFailed(cx, code, error) && toValueFast(cx, result, vp);
}

bool writeMember(JSContext* cx, LiveObject* object, Member const& member, JS::HandleValue v)
{
    CallRecords records;
    Variant& value = records.value();
    // Converted first: if this fails, put is not called and the old value stays.
    if (!toVariantFast(cx, v, value))
        return false;
    Error& error = records.error();
    int code = member.where == Member::kComponent ? member.component->put(*object, member.id, value, &error)
                                                  : object->put(member.id, value, &error);
    return throwIfFailed(cx, code, error);
}

bool callMember(JSContext* cx, LiveObject* object, Member const& member, JS::CallArgs const& args)
{
    CallRecords records;
    Array& arguments = records.arguments(args.length());
    if (!toArguments(cx, args, arguments))
        return false;
    Variant& result = records.result();
    Error& error = records.error();
    int code = member.where == Member::kComponent
        ? member.component->call(*object, member.id, arguments, result, &error)
        : object->call(member.id, arguments, result, &error);
    // A member that returned early for a stop request (a wait) must not let the script go on.
    if (Runtime::get()->stopObserved())
        return false;
    // A stop takes precedence: the return above skips this line, so the stopped member's code is
    // not thrown as a script error.
    return throwIfFailed(cx, code, error) && toValueFast(cx, result, args.rval());
}

// Encodes a component by position, not by pointer: the second one gives 2 + 1 = 3. The function
// can then find the matching component of whichever object it is called on.
MethodOwner ownerOf(LiveObject* object, Member const& member)
{
    if (member.where != Member::kComponent)
        return kMethodOfThis;
    auto const& components = object->getComponents();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i] == member.component)
            return MethodOwner(kMethodOfComponent + std::int32_t(i));
    return kMethodOfThis;
}

JSFunction* newMethodFunction(JSContext* cx, JS::HandleId name, std::int32_t id, std::int32_t owner)
{
    // The variant with reserved slots is required, as methodNative depends on both values stored
    // below.
    JSFunction* fun = js::NewFunctionByIdWithReserved(cx, methodNative, 0, 0, name);
    if (!fun)
        return nullptr;
    js::SetFunctionNativeReserved(JS_GetFunctionObject(fun), kSlotId, JS::Int32Value(id));
    js::SetFunctionNativeReserved(JS_GetFunctionObject(fun), kSlotOwner, JS::Int32Value(owner));
    return fun;
}

}  // namespace VlCore::detail
