#pragma once
// What the native script objects of live objects share in one realm.
#include "js/Runtime.h"
#include <map>
#include <tuple>

namespace VlCore::detail {

// The functions a published row (or a name a script stored) is made of.
enum class RowFunction : std::uint8_t {
    kGetter,
    kSetter,
    kReadOnlySetter,
    kMethodGetter,
    kMethod,
    kStoredGetter,
    kStoredSetter
};

struct LiveRealmCache {
    // id, kind, name key, class tag (methods accept the objects of their class at once)
    using FunctionKey = std::tuple<std::int32_t, RowFunction, std::uint32_t, void const*>;

    // Behind every prototype: answers the names no row publishes, as the proxy does.
    std::unique_ptr<JS::PersistentRootedObject> fallback;
    // One prototype per static table: shared shapes for the instances of a class.
    std::unordered_map<LivePropertyInfo const*, std::unique_ptr<JS::PersistentRootedObject>> prototypes;
    // The table wrapped last and its prototype: objects tend to come many of one class in a row.
    LivePropertyInfo const* lastTable = nullptr;
    JS::PersistentRootedObject const* lastPrototype = nullptr;
    // One prototype per set of rows registered at run time (names, ids and kinds in registration
    // order), which objects of one class share. Bounded: past the limit, objects get rows of their own.
    static constexpr std::size_t kMaxRowPrototypes = 1024;
    std::unordered_map<std::string, std::unique_ptr<JS::PersistentRootedObject>> rowPrototypes;
    // The same for rows that objects share as one set (their managers name it): found by the set.
    std::unordered_map<void const*, std::unique_ptr<JS::PersistentRootedObject>> sharedRowPrototypes;
    // Shared by every object that publishes the same row.
    std::map<FunctionKey, std::unique_ptr<JS::PersistentRootedObject>> functions;
};

}  // namespace VlCore::detail
