#include "ScriptItemMap.h"

#include "VlCore/String.h"

namespace KVR::Engine {

ScriptItemMap::ScriptItemMap() : mShared(nullptr), mLastId(kIdsStartAfter)
{
    Share(SharedRowSet::Empty());
}

void ScriptItemMap::Share(SharedRowSet const* shared)
{
    mShared = shared;
    mSharedItems = shared ? shared->GetItems().data() : nullptr;
    mSharedCount = shared ? static_cast<std::uint32_t>(shared->GetItems().size()) : 0;
}

void ScriptItemMap::Clear()
{
    Share(nullptr);
    mOwn.reset();
}

ScriptItemMap::OwnRows& ScriptItemMap::Own()
{
    if (!mOwn)
        mOwn = std::make_unique<OwnRows>();
    return *mOwn;
}

std::uint32_t ScriptItemMap::PlaceRow(
    ScriptItem const& item, VlCore::LivePropertyManager& propertyManager, std::uint32_t& lastId)
{
    std::uint32_t const flags = item.GetProperties();
    VlCore::String const name(item.Name().c_str());  // up to the first NUL
    std::int32_t knownId = 0;
    std::uint32_t knownFlags = flags & ~ScriptItem::kEngineItem;
    if (propertyManager.lookup(name, knownId, knownFlags, ScriptItem::kEngineItem)) {
        // A name the object has had before keeps its id; the later item is the one in force.
        // The kind can differ from the earlier item's (a method named like a former property).
        if (knownFlags != flags)
            propertyManager.registerProperty(name.encode().c_str(), knownId, flags, nullptr);
        return static_cast<std::uint32_t>(knownId);
    }
    std::uint32_t const id = ++lastId;
    propertyManager.registerProperty(name.encode().c_str(), static_cast<std::int32_t>(id), flags, nullptr);
    return id;
}

void ScriptItemMap::RegisterItem(boost::intrusive_ptr<ScriptItem> item, VlCore::LivePropertyManager* propertyManager)
{
    if (!item || !propertyManager)
        return;
    Materialize();
    std::uint32_t const id = PlaceRow(*item, *propertyManager, mLastId);
    Store(static_cast<int>(id), std::move(item));
}

void ScriptItemMap::RegisterShared(
    void const* table, SharedRowSet::MakeItems make, VlCore::LivePropertyManager* propertyManager)
{
    if (!propertyManager)
        return;
    if (!mShared) {
        for (ScriptItem::Ptr& item : make(table))
            RegisterItem(std::move(item), propertyManager);
        return;
    }
    Share(mShared->Extend(table, make));
    propertyManager->adopt(mShared->Entries());
}

std::uint32_t ScriptItemMap::GetLastId() const
{
    return mShared ? kIdsStartAfter + static_cast<std::uint32_t>(mShared->GetItems().size()) : mLastId;
}

void ScriptItemMap::Materialize()
{
    if (!mShared)
        return;
    SharedRowSet const* const shared = mShared;
    Share(nullptr);
    SharedRowSet::Items const& items = shared->GetItems();
    mLastId = kIdsStartAfter + static_cast<std::uint32_t>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i])
            Store(static_cast<int>(kIdsStartAfter + 1 + i), items[i]);
}

ScriptItemMap::Position ScriptItemMap::FindItem(kelcore::UTF16String const& name)
{
    if (mShared) {
        bool shared = false;
        for (ScriptItem::Ptr const& item : mShared->GetItems())
            shared = shared || (item && item->Name() == name);
        if (!shared)
            return End();
        Materialize();  // the position will be removed: the map must hold the rows
    }
    Items& items = Own().items;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->second->Name() == name)
            return it;
    return items.end();
}

ScriptItemMap::Position ScriptItemMap::FindItem(boost::intrusive_ptr<ScriptItem> const& item)
{
    Materialize();
    Items& items = Own().items;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->second == item)
            return it;
    return items.end();
}

void ScriptItemMap::UnregisterItem(Position position)
{
    OwnRows& own = Own();
    if (position == own.items.end())
        return;
    std::uint32_t const index = static_cast<std::uint32_t>(position->first) - (kIdsStartAfter + 1);
    if (index < own.byIndex.size())
        own.byIndex[index] = nullptr;
    if (mCalls > 0)
        own.retired.push_back(std::move(position->second));
    own.items.erase(position);
}

void ScriptItemMap::Store(int id, boost::intrusive_ptr<ScriptItem> item)
{
    OwnRows& own = Own();
    std::uint32_t const index = static_cast<std::uint32_t>(id) - (kIdsStartAfter + 1);
    if (index < mLastId - kIdsStartAfter) {  // ids this map handed out
        if (index >= own.byIndex.size())
            own.byIndex.resize(index + 1, nullptr);
        own.byIndex[index] = item.get();
    }
    auto& slot = own.items[id];
    if (mCalls > 0 && slot)
        own.retired.push_back(std::move(slot));
    slot = std::move(item);
}

}  // namespace KVR::Engine
