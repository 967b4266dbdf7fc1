#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "ScriptItem.h"
#include "SharedRowSet.h"
#include "VlCore/LivePropertyManager.h"
#include "kelcore/UTF16String.h"

namespace KVR::Engine {

// Member ids of one object and their items. Ids are handed out in registration order from
// 0x61616162 (the number after the four bytes "aaaa"); a name keeps its id for the life of
// the object, so a member registered again answers under its old id.
//
// An object that registers only tables of rows (RegisterShared) refers to the set those make,
// which the objects of its class share; its first other change (an item of its own, a removal)
// copies the set's items into the map, which holds them from then on.
class ScriptItemMap {
public:
    using Items = std::map<int, boost::intrusive_ptr<ScriptItem>>;
    using Position = Items::iterator;

    static constexpr std::uint32_t kIdsStartAfter = 0x61616161;

    ScriptItemMap();
    ScriptItemMap(ScriptItemMap const&) = delete;
    ScriptItemMap& operator=(ScriptItemMap const&) = delete;

    void RegisterItem(boost::intrusive_ptr<ScriptItem> item, VlCore::LivePropertyManager* propertyManager);
    // Registers the rows of a table (made by make) in order, sharing them while the object has
    // no rows of its own.
    void RegisterShared(void const* table, SharedRowSet::MakeItems make, VlCore::LivePropertyManager* propertyManager);

    // Makes the item's name known to the property manager (under its old id when it has one,
    // else under the id after lastId, which then becomes it) and returns the id.
    static std::uint32_t PlaceRow(
        ScriptItem const& item, VlCore::LivePropertyManager& propertyManager, std::uint32_t& lastId);

    // First item in id order with exactly that name; End() when none.
    Position FindItem(kelcore::UTF16String const& name);
    Position FindItem(boost::intrusive_ptr<ScriptItem> const& item);
    void UnregisterItem(Position position);
    Position End() { return Own().items.end(); }

    // The item under a member id, or null.
    ScriptItem* ItemFor(int id) const
    {
        std::uint32_t const index = static_cast<std::uint32_t>(id) - (kIdsStartAfter + 1);
        if (mShared)
            return index < mSharedCount ? mSharedItems[index].get() : nullptr;
        if (!mOwn)
            return nullptr;
        if (index < mOwn->byIndex.size())
            return mOwn->byIndex[index];
        auto const it = mOwn->items.find(id);
        return it == mOwn->items.end() ? nullptr : it->second.get();
    }
    std::uint32_t GetLastId() const;
    // The shared set the rows are, or null once the map holds them.
    SharedRowSet const* GetShared() const { return mShared; }
    // Drops every item; the map answers no id from then on.
    void Clear();

    // While a member runs it may re-register or unregister its own name: items replaced or
    // removed meanwhile are kept until the outermost call ends (cheaper than counting each call).
    class Call {
    public:
        explicit Call(ScriptItemMap& map) : mMap(map) { ++mMap.mCalls; }
        ~Call()
        {
            if (--mMap.mCalls == 0 && mMap.mOwn)
                mMap.mOwn->retired.clear();
        }
        Call(Call const&) = delete;
        Call& operator=(Call const&) = delete;

    private:
        ScriptItemMap& mMap;
    };

private:
    void Store(int id, boost::intrusive_ptr<ScriptItem> item);
    // Copies the shared set's items into the map, which holds the rows from then on.
    void Materialize();
    void Share(SharedRowSet const* shared);

    // The rows of an object that has rows of its own, made on its first own change: most
    // objects keep to their class's shared set and never need them.
    struct OwnRows {
        Items items;
        // The items by id - 0x61616162, for the lookup of every script access.
        std::vector<ScriptItem*> byIndex;
        std::vector<boost::intrusive_ptr<ScriptItem>> retired;
    };
    OwnRows& Own();

    SharedRowSet const* mShared;
    // The shared set's items, read straight for every script access (a set never changes).
    ScriptItem::Ptr const* mSharedItems = nullptr;
    std::uint32_t mSharedCount = 0;
    std::uint32_t mLastId;
    // Main thread only, as every script access.
    unsigned mCalls = 0;
    std::unique_ptr<OwnRows> mOwn;
};

}  // namespace KVR::Engine
