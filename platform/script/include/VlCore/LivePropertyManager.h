#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "VlCore/LivePropertyInfo.h"
#include "VlCore/LivePropertyObserver.h"
#include "VlCore/String.h"

namespace VlCore {

// Process-wide number of a property name, so hot lookups compare numbers, not texts.
std::uint32_t internPropertyName(std::string const& name);

// The name-to-id table of a live object: rows of a static table plus rows registered at run time.
// Objects of one class may share one immutable set of rows: a manager then keeps a reference to
// the set and copies it only when a row of its own changes (copy on write).
class LivePropertyManager {
public:
    struct Entry {
        std::string name;
        std::int32_t id;
        std::uint32_t flags;
        std::string type;
        std::uint32_t key;  // internPropertyName(name)
        bool deleted;
    };
    class Rows;
    // A set of rows that many managers share; never changed once shared.
    using SharedRows = std::shared_ptr<Rows const>;

    LivePropertyManager();
    explicit LivePropertyManager(LivePropertyInfo const* table);
    ~LivePropertyManager();
    LivePropertyManager(LivePropertyManager const&) = delete;
    LivePropertyManager& operator=(LivePropertyManager const&) = delete;

    // Makes a name known under an id; a name registered again takes the new id and flags.
    void registerProperty(char const* name, std::int32_t id, std::uint32_t flags, char const* type = nullptr);

    // The rows as a set that other managers can take on; this manager shares it from now on.
    SharedRows share();
    // Takes on a shared set in place of the rows it has, which the set must begin with (the same
    // names under the same ids). The observer hears of it once, with an empty name.
    void adopt(SharedRows rows);
    // The shared set the rows are, or null once they are the manager's own.
    Rows const* sharedRows() const { return mOwn ? nullptr : mShared.get(); }

    // Finds a name among the rows whose flags contain every bit of mask; fills id and flags.
    bool lookup(String const& name, std::int32_t& id, std::uint32_t& flags, std::uint32_t mask = 0) const;

    Entry const* findByName(std::string const& name) const;
    Entry const* findByKey(std::uint32_t key) const;
    Entry const* findByID(std::int32_t id) const;

    int getIDForName(String const& name, std::int32_t& id) const;  // 0 found, 2 not
    int getNameForID(std::int32_t id, String& name) const;         // 0 found, 2 not
    // A new row under a fresh id (LiveBase::getNextID); 0 on success, 2 when the name is empty.
    int createIDForName(String const& name, std::uint32_t flags, std::int32_t& id);
    void deleteID(std::int32_t id);

    // Rows in registration order, without deleted ones.
    std::vector<Entry const*> entries() const;

    // The static table the rows come from; null for run-time rows and once a row was registered
    // or removed after construction. Objects sharing a table share their ids and kinds.
    LivePropertyInfo const* staticTable() const { return mTable; }

    // One observer, told of every row registered or removed from now on (null to stop).
    void setObserver(LivePropertyObserver* observer) { mObserver = observer; }
    LivePropertyObserver* getObserver() const { return mObserver; }

    // A small cache from the engine's pinned property keys to rows, for the hot lookup path.
    Entry const* cached(std::uint64_t key) const;
    void remember(std::uint64_t key, Entry const* entry) const;

private:
    Rows const& rows() const;
    Rows& ownRows();  // copies shared rows first
    void rowChanged(std::string const& name);

    SharedRows mShared;
    std::unique_ptr<Rows> mOwn;
    LivePropertyInfo const* mTable = nullptr;
    LivePropertyObserver* mObserver = nullptr;
};

// The rows themselves: entries in registration order and their indexes.
class LivePropertyManager::Rows {
public:
    Rows() = default;
    Rows(Rows const& other);
    Rows& operator=(Rows const&) = delete;

    void add(Entry entry);
    // Marks the row deleted; false when no row has the id.
    bool remove(std::int32_t id, std::string& name);
    Entry const* byKey(std::uint32_t key) const;
    Entry const* byID(std::int32_t id) const;
    std::deque<Entry> const& all() const { return mEntries; }

    Entry const* cached(std::uint64_t key) const
    {
        auto const& slot = mRecent[(key >> 3) % kRecent];
        return slot.key == key ? slot.entry : nullptr;
    }
    void remember(std::uint64_t key, Entry const* entry) const { mRecent[(key >> 3) % kRecent] = {key, entry}; }

private:
    static constexpr std::size_t kRecent = 16;
    struct Recent {
        std::uint64_t key = 0;
        Entry const* entry = nullptr;
    };

    std::deque<Entry> mEntries;
    std::unordered_map<std::uint32_t, Entry*> mByKey;
    std::unordered_map<std::int32_t, Entry*> mByID;
    // Rows of one set serve many objects: their cache too (main thread only).
    mutable std::array<Recent, kRecent> mRecent {};
};

inline LivePropertyManager::Entry const* LivePropertyManager::cached(std::uint64_t key) const
{
    return rows().cached(key);
}

inline void LivePropertyManager::remember(std::uint64_t key, Entry const* entry) const
{
    rows().remember(key, entry);
}

}  // namespace VlCore
