#pragma once
// The shared natives that publish a row of a live object as a property: an accessor per
// property row, a getter returning a function per method row. Each carries its member id.
#include "js/LiveRealmCache.h"

namespace VlCore::detail {

// Defines a row on target, with functions shared per realm, id, kind and name. target is a
// prototype shared by the objects of one class (classTag names the class: their static table or
// shared rows) or, without classTag, a native script object with rows of its own.
bool defineRow(JSContext* cx, LiveRealmCache& cache, JS::HandleObject target, LivePropertyManager::Entry const& row,
    void const* classTag);

// Makes a name a script stored on a native script object an own property of it, so that `in`
// and the property listings see it; reads and writes still go to the value on the live object.
bool defineStored(
    JSContext* cx, LiveRealmCache& cache, JS::HandleObject wrapper, JS::HandleId name, std::uint32_t nameKey);

// The property key of a row name (pinned: rows are few and live long).
bool rowKey(JSContext* cx, std::string const& name, JS::MutableHandleId key);

}  // namespace VlCore::detail
