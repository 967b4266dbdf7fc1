/*
 * Keeps property rows that are found by interned name key or by id. Rows sit either in mOwn, which
 * this manager may change, or in mShared, a constant set that several managers can use; a change
 * goes through ownRows, which copies shared rows first. A deleted row is marked and taken out of
 * the indexes but stays in the list. Registering, deleting and adopting end in rowChanged, which
 * forgets the static table and tells the observer.
 */
#include "VlCore/LivePropertyManager.h"
#include "VlCore/LiveBase.h"
#include <mutex>

namespace VlCore {

std::uint32_t internPropertyName(std::string const& name)
{
    static std::mutex lock;
    static std::unordered_map<std::string, std::uint32_t> names;
    // Covers both the search and the insertion, so two threads that bring the same new name get
    // one key.
    std::lock_guard<std::mutex> guard(lock);
    auto it = names.find(name);
    if (it != names.end())
        return it->second;
    // Keys count from 1 in order of first use, and names are not erased, so a key keeps its
    // meaning.
    auto key = std::uint32_t(names.size() + 1);
    names.emplace(name, key);
    return key;
}

// The indexes point into mEntries, so they are rebuilt over the new rows; copied pointers would
// still lead to the other object's. Deleted rows are copied but not indexed.
LivePropertyManager::Rows::Rows(Rows const& other)
{
    for (Entry const& entry : other.mEntries) {
        mEntries.push_back(entry);
        Entry* copy = &mEntries.back();
        if (copy->deleted)
            continue;
        mByKey[copy->key] = copy;
        mByID[copy->id] = copy;
    }
}

void LivePropertyManager::Rows::add(Entry entry)
{
    mRecent = {};
    auto it = mByKey.find(entry.key);
    if (it != mByKey.end()) {
        Entry* old = it->second;
        old->deleted = true;
        // Another name may have taken the id since: after a with id 5, b with id 5 and then a with
        // id 9, id 5 must still lead to b.
        if (mByID[old->id] == old)
            mByID.erase(old->id);
    }
    mEntries.push_back(std::move(entry));
    Entry* added = &mEntries.back();
    mByKey[added->key] = added;
    mByID[added->id] = added;
}

bool LivePropertyManager::Rows::remove(std::int32_t id, std::string& name)
{
    auto it = mByID.find(id);
    if (it == mByID.end())
        return false;
    mRecent = {};
    Entry* entry = it->second;
    entry->deleted = true;
    mByID.erase(it);
    auto k = mByKey.find(entry->key);
    if (k != mByKey.end() && k->second == entry)
        mByKey.erase(k);
    name = entry->name;
    return true;
}

LivePropertyManager::Entry const* LivePropertyManager::Rows::byKey(std::uint32_t key) const
{
    auto it = mByKey.find(key);
    return it == mByKey.end() ? nullptr : it->second;
}

LivePropertyManager::Entry const* LivePropertyManager::Rows::byID(std::int32_t id) const
{
    auto it = mByID.find(id);
    return it == mByID.end() ? nullptr : it->second;
}

LivePropertyManager::LivePropertyManager() = default;

LivePropertyManager::LivePropertyManager(LivePropertyInfo const* table)
{
    // A row with a null name ends the table, and a null table registers nothing.
    for (auto const* row = table; row && row->name; ++row)
        registerProperty(row->name, row->id, row->flags, row->type);
    // Set after the loop, because each registerProperty clears mTable through rowChanged.
    mTable = table;
}

LivePropertyManager::~LivePropertyManager() = default;

LivePropertyManager::Rows const& LivePropertyManager::rows() const
{
    static Rows const kNone;
    return mOwn ? *mOwn : mShared ? *mShared : kNone;
}

LivePropertyManager::Rows& LivePropertyManager::ownRows()
{
    if (!mOwn) {
        // Copies on the first change, so other managers that use the shared set do not see it.
        // Entry pointers taken earlier still refer to the old set.
        mOwn = mShared ? std::make_unique<Rows>(*mShared) : std::make_unique<Rows>();
        mShared.reset();
    }
    return *mOwn;
}

void LivePropertyManager::rowChanged(std::string const& name)
{
    mTable = nullptr;
    if (mObserver)
        mObserver->rowChanged(*this, name);
}

void LivePropertyManager::registerProperty(char const* name, std::int32_t id, std::uint32_t flags, char const* type)
{
    std::string text = name ? name : "";
    std::uint32_t key = internPropertyName(text);
    ownRows().add(Entry {text, id, flags, type ? type : "", key, false});
    rowChanged(text);
}

LivePropertyManager::SharedRows LivePropertyManager::share()
{
    if (!mOwn)
        return mShared ? mShared : (mShared = std::make_shared<Rows const>());
    // The rows become constant and mOwn is left null, so the next change here works on a copy.
    mShared = SharedRows(std::move(mOwn));
    return mShared;
}

void LivePropertyManager::adopt(SharedRows rows)
{
    mOwn.reset();
    mShared = std::move(rows);
    // The whole set was exchanged, so the observer gets an empty name instead of one row's.
    rowChanged(std::string());
}

bool LivePropertyManager::lookup(String const& name, std::int32_t& id, std::uint32_t& flags, std::uint32_t mask) const
{
    Entry const* entry = findByName(name.encode());
    // All bits of the mask must be set: mask 6 accepts flags 7 and refuses flags 4. A refusal
    // leaves id and flags untouched.
    if (!entry || (entry->flags & mask) != mask)
        return false;
    id = entry->id;
    flags = entry->flags;
    return true;
}

LivePropertyManager::Entry const* LivePropertyManager::findByName(std::string const& name) const
{
    // Looking up an unknown name also interns it, so it has a key from then on.
    return findByKey(internPropertyName(name));
}

LivePropertyManager::Entry const* LivePropertyManager::findByKey(std::uint32_t key) const
{
    return rows().byKey(key);
}

LivePropertyManager::Entry const* LivePropertyManager::findByID(std::int32_t id) const
{
    return rows().byID(id);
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
    // An existing name gets a new id as well, and its old row is marked deleted by add.
    id = LiveBase::getNextID();
    registerProperty(name.encode().c_str(), id, flags, nullptr);
    return 0;
}

void LivePropertyManager::deleteID(std::int32_t id)
{
    // Tested first so that an unknown id does not make ownRows copy a shared set for nothing.
    if (!findByID(id))
        return;
    std::string name;
    if (ownRows().remove(id, name))
        rowChanged(name);
}

std::vector<LivePropertyManager::Entry const*> LivePropertyManager::entries() const
{
    std::vector<Entry const*> out;
    for (auto const& entry : rows().all())
        if (!entry.deleted)
            out.push_back(&entry);
    return out;
}

}  // namespace VlCore
