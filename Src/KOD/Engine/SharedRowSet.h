#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ScriptItem.h"
#include "VlCore/LivePropertyManager.h"

namespace KVR::Engine {

// The rows objects of one class share: the items of one registration history (tables of rows
// registered one after the other, each item taking the object it runs on), under the ids the
// item map gives in registration order, and the property manager's entries for them. A set is
// made on first use of its history and kept, unchanged, for the life of the process; objects
// refer to it until a row of their own changes. Main thread only.
class SharedRowSet {
public:
    using Items = std::vector<ScriptItem::Ptr>;
    // Makes the items of a table of rows, in order.
    using MakeItems = Items (*)(void const* table);

    // The set of an object that has registered nothing.
    static SharedRowSet const* Empty();

    // This set followed by the rows of the table: a name the set has keeps its id, and the
    // table's item answers under it.
    SharedRowSet const* Extend(void const* table, MakeItems make) const;

    // The item under a row's index (its id less the first id), or null.
    ScriptItem* ItemAt(std::uint32_t index) const { return index < mItems.size() ? mItems[index].get() : nullptr; }
    Items const& GetItems() const { return mItems; }
    VlCore::LivePropertyManager::SharedRows const& Entries() const { return mEntries; }

private:
    Items mItems;
    VlCore::LivePropertyManager::SharedRows mEntries;
    mutable std::unordered_map<void const*, std::unique_ptr<SharedRowSet>> mNext;
};

}  // namespace KVR::Engine
