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
    using FunctionKey = std::tuple<std::int32_t, RowFunction, std::uint32_t>;  // id, kind, name key

    // Behind every prototype: answers the names no row publishes, as the proxy does.
    std::unique_ptr<JS::PersistentRootedObject> fallback;
    // One prototype per static table: shared shapes for the instances of a class.
    std::unordered_map<LivePropertyInfo const*, std::unique_ptr<JS::PersistentRootedObject>> prototypes;
    // Shared by every object that publishes the same row.
    std::map<FunctionKey, std::unique_ptr<JS::PersistentRootedObject>> functions;
};

}  // namespace VlCore::detail
