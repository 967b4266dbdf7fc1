#pragma once

#include <map>
#include <optional>
#include <utility>

#include "model/EntryId.h"

namespace host::model {

// The entries of one kind by id, as a std::map. While an undo step records (RecordInto), every
// access that can change an entry first notes the value the entry had, once per step: the step
// then holds what the edit touched, not a copy of the project. Const access notes nothing.
template <class T>
class EntryTable {
public:
    using Map = std::map<EntryId, T>;
    using key_type = EntryId;
    using mapped_type = T;
    using value_type = typename Map::value_type;
    using size_type = typename Map::size_type;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;
    // The value each entry had before the step first changed it; none for an entry it added.
    using Journal = std::map<EntryId, std::optional<T>>;

    EntryTable() = default;
    // A copy is plain entries: it records into no step.
    EntryTable(EntryTable const& other) : mEntries(other.mEntries) {}
    EntryTable(EntryTable&& other) noexcept : mEntries(std::move(other.mEntries)) {}
    EntryTable& operator=(EntryTable const& other)
    {
        if (this != &other) {
            NoteAll(other);
            mEntries = other.mEntries;
        }
        return *this;
    }
    EntryTable& operator=(EntryTable&& other)
    {
        if (this != &other) {
            NoteAll(other);
            mEntries = std::move(other.mEntries);
        }
        return *this;
    }

    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    const_iterator cbegin() const { return mEntries.cbegin(); }
    const_iterator cend() const { return mEntries.cend(); }
    const_iterator find(EntryId id) const { return mEntries.find(id); }
    T const& at(EntryId id) const { return mEntries.at(id); }
    size_type count(EntryId id) const { return mEntries.count(id); }
    size_type size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }

    // Iterating for change may change any entry.
    iterator begin()
    {
        NoteAll(*this);
        return mEntries.begin();
    }
    iterator end() { return mEntries.end(); }
    iterator find(EntryId id)
    {
        Note(id);
        return mEntries.find(id);
    }
    T& at(EntryId id)
    {
        Note(id);
        return mEntries.at(id);
    }
    T& operator[](EntryId id)
    {
        Note(id);
        return mEntries[id];
    }
    std::pair<iterator, bool> emplace(EntryId id, T value)
    {
        Note(id);
        return mEntries.emplace(id, std::move(value));
    }
    std::pair<iterator, bool> insert(value_type value)
    {
        Note(value.first);
        return mEntries.insert(std::move(value));
    }
    size_type erase(EntryId id)
    {
        Note(id);
        return mEntries.erase(id);
    }
    iterator erase(iterator at)
    {
        Note(at->first);
        return mEntries.erase(at);
    }
    iterator erase(const_iterator at)
    {
        Note(at->first);
        return mEntries.erase(at);
    }
    void clear()
    {
        NoteAll(*this);
        mEntries.clear();
    }

    // Notes into the journal from now on; null stops.
    void RecordInto(Journal* journal) { mJournal = journal; }
    // Puts the journal's values back (removing the entries it has none for) and returns the
    // journal that puts back what they replaced.
    Journal Restore(Journal&& journal)
    {
        Journal replaced;
        for (auto& [id, value] : journal) {
            auto const found = mEntries.find(id);
            std::optional<T> current;
            if (found != mEntries.end()) {
                current = std::move(found->second);
                mEntries.erase(found);
            }
            if (value)
                mEntries.emplace(id, std::move(*value));
            replaced.emplace_hint(replaced.end(), id, std::move(current));
        }
        return replaced;
    }

private:
    void Note(EntryId id)
    {
        if (!mJournal)
            return;
        auto const noted = mJournal->lower_bound(id);
        if (noted != mJournal->end() && noted->first == id)
            return;
        auto const found = mEntries.find(id);
        mJournal->emplace_hint(
            noted, id, found == mEntries.end() ? std::optional<T>() : std::optional<T>(found->second));
    }
    // Every entry of this table and those of the table that replaces it.
    void NoteAll(EntryTable const& replacement)
    {
        if (!mJournal)
            return;
        for (auto const& entry : mEntries)
            Note(entry.first);
        if (&replacement != this)
            for (auto const& entry : replacement.mEntries)
                Note(entry.first);
    }

    Map mEntries;
    Journal* mJournal = nullptr;
};

}  // namespace host::model
