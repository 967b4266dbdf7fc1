#include "ScriptItemMap.h"

#include "VlCore/String.h"

namespace KVR::Engine {

ScriptItemMap::ScriptItemMap() : mLastId(kIdsStartAfter) {}

void ScriptItemMap::RegisterItem(boost::intrusive_ptr<ScriptItem> item, VlCore::LivePropertyManager* propertyManager)
{
    if (!item || !propertyManager)
        return;
    std::uint32_t const flags = item->GetProperties();
    VlCore::String const name(item->Name().c_str());  // up to the first NUL
    std::int32_t knownId = 0;
    std::uint32_t knownFlags = flags & ~ScriptItem::kEngineItem;
    if (propertyManager->lookup(name, knownId, knownFlags, ScriptItem::kEngineItem)) {
        // A name the object has had before keeps its id; the later item is the one in force.
        Store(knownId, std::move(item));
        // The kind can differ from the earlier item's (a method named like a former property).
        if (knownFlags != flags)
            propertyManager->registerProperty(name.encode().c_str(), knownId, flags, nullptr);
        return;
    }
    int const id = static_cast<int>(++mLastId);
    Store(id, std::move(item));
    propertyManager->registerProperty(name.encode().c_str(), id, flags, nullptr);
}

ScriptItemMap::Position ScriptItemMap::FindItem(kelcore::UTF16String const& name)
{
    for (auto it = mItems.begin(); it != mItems.end(); ++it)
        if (it->second->Name() == name)
            return it;
    return mItems.end();
}

ScriptItemMap::Position ScriptItemMap::FindItem(boost::intrusive_ptr<ScriptItem> const& item)
{
    for (auto it = mItems.begin(); it != mItems.end(); ++it)
        if (it->second == item)
            return it;
    return mItems.end();
}

void ScriptItemMap::UnregisterItem(Position position)
{
    if (position == mItems.end())
        return;
    std::uint32_t const index = static_cast<std::uint32_t>(position->first) - (kIdsStartAfter + 1);
    if (index < mByIndex.size())
        mByIndex[index] = nullptr;
    if (mCalls > 0)
        mRetired.push_back(std::move(position->second));
    mItems.erase(position);
}

void ScriptItemMap::Store(int id, boost::intrusive_ptr<ScriptItem> item)
{
    std::uint32_t const index = static_cast<std::uint32_t>(id) - (kIdsStartAfter + 1);
    if (index < mLastId - kIdsStartAfter) {  // ids this map handed out
        if (index >= mByIndex.size())
            mByIndex.resize(index + 1, nullptr);
        mByIndex[index] = item.get();
    }
    auto& slot = mItems[id];
    if (mCalls > 0 && slot)
        mRetired.push_back(std::move(slot));
    slot = std::move(item);
}

}  // namespace KVR::Engine
