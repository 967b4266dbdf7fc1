#include "js/LiveNative.h"
#include "js/EngineImpl.h"
#include "js/RowFunctions.h"
#include <js/Object.h>

namespace VlCore::detail {

namespace {

constexpr std::size_t kSlotRealm = 1;
constexpr std::size_t kSlotMethods = 2;  // functions of the methods the fallback answers
constexpr std::size_t kSlotCount = kLiveSlotClassTag + 1;

LiveObject* liveOf(JSObject* wrapper)
{
    return static_cast<LiveObject*>(JS::GetReservedSlot(wrapper, kLiveSlotObject).toPrivate());
}

// Names in the order the proxy lists them: rows, rows of components, run-time names.
bool enumerateRows(JSContext* cx, JS::HandleObject wrapper, JS::MutableHandleIdVector props, bool)
{
    return guarded(cx, [&] {
        LiveObject* object = liveOf(wrapper);
        auto add = [&](LivePropertyManager const* manager) {
            if (!manager)
                return true;
            JS::RootedId key(cx);
            for (auto const* entry : manager->entries()) {
                if (entry->name.empty() || (entry->flags & kLiveHidden))
                    continue;
                if (!rowKey(cx, entry->name, &key) || !props.append(key))
                    return false;
            }
            return true;
        };
        if (!add(object->getPropertyManager()))
            return false;
        for (auto* component : object->getComponents())
            if (!add(component->getPropertyManager()))
                return false;
        return add(object->getRuntimeProperties());
    });
}

// Objects with shared rows find their methods as values on the prototype; a write of one
// would add it to the instance, which is refused here.
bool addProperty(JSContext* cx, JS::HandleObject wrapper, JS::HandleId id, JS::HandleValue)
{
    if (!nativeClassTag(wrapper))
        return true;  // rows of its own: their accessors refuse the writes
    return guarded(cx, [&] {
        LiveObject* object = liveOf(wrapper);
        Member m;
        if (!findMember(cx, object, id, m) || !m.isMethod())
            return true;
        throwLiveError(cx, object->isValid() ? kErrReadOnly : kErrInvalidObject, nullptr);
        return false;
    });
}

// A name a script stored goes with its own property, as the proxy forgets it. Called for names
// the object does not have too; rows are no stored names and stay.
bool deleteStored(JSContext* cx, JS::HandleObject wrapper, JS::HandleId id, JS::ObjectOpResult& result)
{
    return guarded(cx, [&] {
        LiveObject* object = liveOf(wrapper);
        auto const* runtime = object->getRuntimeProperties();
        std::string name;
        if (runtime && Runtime::get()->keyForId(cx, id, &name))
            if (auto const* entry = runtime->findByName(name))
                object->deleteID(entry->id);
        return result.succeed();
    });
}

void finalizeWrapper(JS::GCContext*, JSObject* wrapper)
{
    LiveObject* object = liveOf(wrapper);
    auto* realm = static_cast<JS::Realm*>(JS::GetReservedSlot(wrapper, kSlotRealm).toPrivate());
    if (Runtime* rt = Runtime::get()) {
        rt->forgetWrapper(object, realm, wrapper);
        if (object->publishesRegisteredRows())
            rt->unobserveRows(object, realm);
    }
    object->release();
}

JSClassOps const kTableOps = {
    addProperty,
    deleteStored,
    nullptr,
    enumerateRows,
    nullptr,
    nullptr,
    finalizeWrapper,
    nullptr,
    nullptr,
    nullptr,
};
JSClassOps const kRowsOps = {
    nullptr,
    deleteStored,
    nullptr,
    enumerateRows,
    nullptr,
    nullptr,
    finalizeWrapper,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// Finalized on the main thread: releasing a live object runs its destructor.
JSClass const kLiveTableClass = {"LiveObject", JSCLASS_HAS_RESERVED_SLOTS(kSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
    &kTableOps, JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};
JSClass const kLiveRowsClass = {"LiveObject", JSCLASS_HAS_RESERVED_SLOTS(kSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
    &kRowsOps, JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};

namespace {

JSObject* fallbackOf(JSContext* cx, LiveRealmCache& cache)
{
    if (!cache.fallback) {
        JS::RootedObject base(cx, VlScript::livePrototype(cx));
        JS::RootedObject fallback(cx, base ? newFallbackObject(cx, base) : nullptr);
        if (!fallback)
            return nullptr;
        cache.fallback = std::make_unique<JS::PersistentRootedObject>(cx, fallback);
    }
    return cache.fallback->get();
}

JSObject* newPrototype(JSContext* cx, LiveRealmCache& cache, LivePropertyManager const& manager, void const* classTag)
{
    JS::RootedObject fallback(cx, fallbackOf(cx, cache));
    JS::RootedObject proto(cx, fallback ? JS_NewObjectWithGivenProto(cx, nullptr, fallback) : nullptr);
    if (!proto)
        return nullptr;
    for (auto const* entry : manager.entries())
        if (!defineRow(cx, cache, proto, *entry, classTag))
            return nullptr;
    return proto;
}

struct SharedRows {
    JSObject* prototype = nullptr;
    void const* tag = nullptr;
};

SharedRows tablePrototype(JSContext* cx, LiveRealmCache& cache, LivePropertyManager const& manager)
{
    LivePropertyInfo const* table = manager.staticTable();
    if (table == cache.lastTable)
        return {cache.lastPrototype->get(), table};
    auto& slot = cache.prototypes[table];
    if (!slot) {
        JSObject* proto = newPrototype(cx, cache, manager, table);
        if (!proto)
            return {};
        slot = std::make_unique<JS::PersistentRootedObject>(cx, proto);
    }
    cache.lastTable = table;
    cache.lastPrototype = slot.get();
    return {slot->get(), table};
}

// What identifies rows registered at run time: their names, ids and kinds in order.
std::string rowsSignature(LivePropertyManager const& manager)
{
    std::string signature;
    for (auto const* entry : manager.entries()) {
        signature += entry->name;
        signature += '\0';
        signature.append(reinterpret_cast<char const*>(&entry->id), sizeof entry->id);
        signature.append(reinterpret_cast<char const*>(&entry->flags), sizeof entry->flags);
    }
    return signature;
}

std::size_t rowPrototypeCount(LiveRealmCache const& cache)
{
    return cache.rowPrototypes.size() + cache.sharedRowPrototypes.size();
}

// The prototype that objects with these rows share, found in prototypes under key (made when
// missing); none (and no error) once the realm has as many such prototypes as it keeps.
template <class Prototypes, class Key>
bool rowsPrototypeIn(JSContext* cx, LiveRealmCache& cache, Prototypes& prototypes, Key key,
    LivePropertyManager const& manager, SharedRows& out)
{
    auto found = prototypes.find(key);
    if (found == prototypes.end()) {
        if (rowPrototypeCount(cache) >= LiveRealmCache::kMaxRowPrototypes) {
            out = {};
            return true;
        }
        auto slot = std::make_unique<JS::PersistentRootedObject>(cx);
        JSObject* proto = newPrototype(cx, cache, manager, slot.get());
        if (!proto)
            return false;
        slot->set(proto);
        found = prototypes.emplace(std::move(key), std::move(slot)).first;
    }
    out = {found->second->get(), found->second.get()};
    return true;
}

// Rows the manager shares as one set are found by the set, without a signature.
bool sharedSetPrototype(JSContext* cx, LiveRealmCache& cache, LivePropertyManager const& manager, SharedRows& out)
{
    void const* set = manager.sharedRows();
    return rowsPrototypeIn(cx, cache, cache.sharedRowPrototypes, set, manager, out);
}

bool registeredRowsPrototype(JSContext* cx, LiveRealmCache& cache, LivePropertyManager const& manager, SharedRows& out)
{
    if (manager.sharedRows())
        return sharedSetPrototype(cx, cache, manager, out);
    return rowsPrototypeIn(cx, cache, cache.rowPrototypes, rowsSignature(manager), manager, out);
}

}  // namespace

bool wrapsNatively(LiveObject* object)
{
    if (object->acceptsEveryName() || !object->getComponents().empty())
        return false;
    auto const* manager = object->getPropertyManager();
    if (!manager || (!manager->staticTable() && !object->publishesRegisteredRows()))
        return false;
    // Class objects are called and constructed: the proxy does that.
    return !object->isClassObject();
}

JSObject* newNativeWrapper(JSContext* cx, LiveRealmCache& cache, LiveObject* object)
{
    auto const& manager = *object->getPropertyManager();
    SharedRows shared;
    if (manager.staticTable()) {
        shared = tablePrototype(cx, cache, manager);
        if (!shared.prototype)
            return nullptr;
    } else if (!registeredRowsPrototype(cx, cache, manager, shared)) {
        return nullptr;
    }
    bool ownRows = !shared.prototype;
    JS::RootedObject proto(cx, ownRows ? fallbackOf(cx, cache) : shared.prototype);
    if (!proto)
        return nullptr;
    JS::RootedObject wrapper(cx, JS_NewObjectWithGivenProto(cx, ownRows ? &kLiveRowsClass : &kLiveTableClass, proto));
    if (!wrapper)
        return nullptr;
    JS::Realm* realm = js::GetContextRealm(cx);
    JS::SetReservedSlot(wrapper, kLiveSlotObject, JS::PrivateValue(object));
    JS::SetReservedSlot(wrapper, kSlotRealm, JS::PrivateValue(realm));
    JS::SetReservedSlot(wrapper, kLiveSlotClassTag, JS::PrivateValue(const_cast<void*>(shared.tag)));
    object->addRef();  // the finalizer releases it from here on
    Runtime* rt = Runtime::get();
    rt->addWrapper(object, realm, wrapper);
    if (object->publishesRegisteredRows())
        rt->observeRows(object, realm);
    if (ownRows) {
        for (auto const* entry : manager.entries())
            if (!defineRow(cx, cache, wrapper, *entry, nullptr))
                return nullptr;
    }
    return wrapper;
}

bool nativeMethodValue(
    JSContext* cx, JS::HandleObject wrapper, JS::HandleId id, Member const& member, JS::MutableHandleValue vp)
{
    auto store = [&](JSObject* cache) { JS::SetReservedSlot(wrapper, kSlotMethods, JS::ObjectValue(*cache)); };
    return cachedMethodValue(cx, JS::GetReservedSlot(wrapper, kSlotMethods), store, liveOf(wrapper), id, member, vp);
}

bool syncRow(JSContext* cx, JS::HandleObject wrapper, std::string const& name)
{
    auto* engine = VlScript::Engine::Impl::ofRealm(js::GetContextRealm(cx));
    if (!engine || !engine->liveCache)
        return true;  // the engine is gone; its objects only wait for collection
    auto const* manager = liveOf(wrapper)->getPropertyManager();
    if (!manager)
        return true;
    auto& cache = *engine->liveCache;
    if (manager->sharedRows() || nativeClassTag(wrapper)) {
        // Changed rows: the object moves to the prototype of its new rows where one exists (a
        // row re-registered as it was changes nothing), or of the set it now shares; else they
        // become its own, with the fallback behind, so that an object registering rows one by
        // one makes no prototypes.
        SharedRows found;
        if (manager->sharedRows()) {
            if (!sharedSetPrototype(cx, cache, *manager, found))
                return false;
        } else {
            auto known = cache.rowPrototypes.find(rowsSignature(*manager));
            if (known != cache.rowPrototypes.end())
                found = {known->second->get(), known->second.get()};
        }
        bool shared = found.prototype != nullptr;
        if (!shared && !nativeClassTag(wrapper)) {
            // Rows of its own already: publish them all (a set adopted past the limit).
            for (auto const* entry : manager->entries())
                if (!defineRow(cx, cache, wrapper, *entry, nullptr))
                    return false;
            return true;
        }
        JS::RootedObject proto(cx, shared ? found.prototype : fallbackOf(cx, cache));
        if (!proto)
            return false;
        JS::SetReservedSlot(wrapper, kLiveSlotClassTag, JS::PrivateValue(const_cast<void*>(found.tag)));
        if (!JS_SetPrototype(cx, wrapper, proto))
            return false;
        if (!shared)
            for (auto const* entry : manager->entries())
                if (!defineRow(cx, cache, wrapper, *entry, nullptr))
                    return false;
        return true;
    }
    auto const* entry = manager->findByName(name);
    if (entry)
        return defineRow(cx, *engine->liveCache, wrapper, *entry, nullptr);
    JS::RootedId key(cx);
    JS::ObjectOpResult deleted;
    return rowKey(cx, name, &key) && JS_DeletePropertyById(cx, wrapper, key, deleted);
}

}  // namespace VlCore::detail
