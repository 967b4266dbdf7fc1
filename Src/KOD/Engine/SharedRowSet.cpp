/*
 * Keeps the row sets as a tree grown from one empty root, with each child stored under its table's
 * address. Objects that register the same tables in the same order walk the same path and share
 * the set at its end.
 */
#include "SharedRowSet.h"

#include "ScriptItemMap.h"

namespace KVR::Engine {

SharedRowSet const* SharedRowSet::Empty()
{
    static SharedRowSet const* const empty = [] {
        auto* set = new SharedRowSet;  // kept for the life of the process, as every set
        VlCore::LivePropertyManager none;
        set->mEntries = none.share();
        return set;
    }();
    return empty;
}

SharedRowSet const* SharedRowSet::Extend(void const* table, MakeItems make) const
{
    std::unique_ptr<SharedRowSet>& next = mNext[table];
    if (next)
        return next.get();
    auto set = std::make_unique<SharedRowSet>();
    set->mItems = mItems;
    VlCore::LivePropertyManager entries;
    entries.adopt(mEntries);
    std::uint32_t lastId = ScriptItemMap::kIdsStartAfter + static_cast<std::uint32_t>(mItems.size());
    for (ScriptItem::Ptr& item : make(table)) {
        std::uint32_t const index
            = ScriptItemMap::PlaceRow(*item, entries, lastId) - (ScriptItemMap::kIdsStartAfter + 1);
        // A name already in the set yields its old index, so the new item replaces the inherited
        // one and the list keeps its length.
        if (index >= set->mItems.size())
            set->mItems.resize(index + 1);
        set->mItems[index] = std::move(item);
    }
    set->mEntries = entries.share();
    // Stored only when complete: if make throws, the slot stays null and a later call builds
    // again.
    next = std::move(set);
    return next.get();
}

}  // namespace KVR::Engine
