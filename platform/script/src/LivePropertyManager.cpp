#include "VlCore/LivePropertyManager.h"
#include "VlCore/LiveBase.h"
#include <mutex>

namespace VlCore {

std::uint32_t internPropertyName(std::string const& name)
{
    static std::mutex lock;
    static std::unordered_map<std::string, std::uint32_t> names;
    std::lock_guard<std::mutex> guard(lock);
    auto it = names.find(name);
    if (it != names.end())
        return it->second;
    auto key = std::uint32_t(names.size() + 1);
    names.emplace(name, key);
    return key;
}

LivePropertyManager::LivePropertyManager(LivePropertyInfo const* table)
{
    for (auto const* row = table; row && row->name; ++row)
        registerProperty(row->name, row->id, row->flags, row->type);
    mTable = table;
}

void LivePropertyManager::rowChanged(std::string const& name)
{
    mTable = nullptr;
    if (mObserver)
        mObserver->rowChanged(*this, name);
}

void LivePropertyManager::registerProperty(char const* name, std::int32_t id, std::uint32_t flags, char const* type)
{
    forgetRecent();
    std::string text = name ? name : "";
    std::uint32_t key = internPropertyName(text);
    auto it = mByKey.find(key);
    if (it != mByKey.end()) {
        Entry* old = it->second;
        old->deleted = true;
        if (mByID[old->id] == old)
            mByID.erase(old->id);
    }
    mEntries.push_back(Entry {text, id, flags, type ? type : "", key, false});
    Entry* entry = &mEntries.back();
    mByKey[key] = entry;
    mByID[id] = entry;
    rowChanged(entry->name);
}

bool LivePropertyManager::lookup(String const& name, std::int32_t& id, std::uint32_t& flags, std::uint32_t mask) const
{
    Entry const* entry = findByName(name.encode());
    if (!entry || (entry->flags & mask) != mask)
        return false;
    id = entry->id;
    flags = entry->flags;
    return true;
}

LivePropertyManager::Entry const* LivePropertyManager::findByName(std::string const& name) const
{
    return findByKey(internPropertyName(name));
}

LivePropertyManager::Entry const* LivePropertyManager::findByKey(std::uint32_t key) const
{
    auto it = mByKey.find(key);
    return it == mByKey.end() ? nullptr : it->second;
}

LivePropertyManager::Entry const* LivePropertyManager::findByID(std::int32_t id) const
{
    auto it = mByID.find(id);
    return it == mByID.end() ? nullptr : it->second;
}

int LivePropertyManager::getIDForName(String const& name, std::int32_t& id) const
{
    Entry const* entry = findByName(name.encode());
    if (!entry)
        return 2;
    id = entry->id;
    return 0;
}

int LivePropertyManager::getNameForID(std::int32_t id, String& name) const
{
    Entry const* entry = findByID(id);
    if (!entry)
        return 2;
    name = String(entry->name);
    return 0;
}

int LivePropertyManager::createIDForName(String const& name, std::uint32_t flags, std::int32_t& id)
{
    if (name.empty())
        return 2;
    id = LiveBase::getNextID();
    registerProperty(name.encode().c_str(), id, flags, nullptr);
    return 0;
}

void LivePropertyManager::deleteID(std::int32_t id)
{
    auto it = mByID.find(id);
    if (it == mByID.end())
        return;
    forgetRecent();
    Entry* entry = it->second;
    entry->deleted = true;
    mByID.erase(it);
    auto k = mByKey.find(entry->key);
    if (k != mByKey.end() && k->second == entry)
        mByKey.erase(k);
    rowChanged(entry->name);
}

std::vector<LivePropertyManager::Entry const*> LivePropertyManager::entries() const
{
    std::vector<Entry const*> out;
    for (auto const& entry : mEntries)
        if (!entry.deleted)
            out.push_back(&entry);
    return out;
}

}  // namespace VlCore
