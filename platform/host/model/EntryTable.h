#pragma once
// The entries of one kind of the model by id: a hash index over entries kept in id order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/EntryId.h"

namespace host::model {

// The entries of one kind by id. A lookup is one probe of a hash index; iteration visits the
// entries in id order, as a sorted map would. Entries live in nodes of their own, so a
// reference to one stays valid until that entry is erased, whatever else is added or removed;
// an iterator stays valid across additions and removals of other entries too, except that an
// undo, and the first iteration after an entry was added out of id order or after many removals,
// put the order straight and so move the iterators held then.
//
// While an undo step records (RecordInto), every access that can change an entry first notes the
// value the entry had, once per step: the step then holds what the edit touched, not a copy of the
// project. Const access notes nothing.
template <class T>
class EntryTable {
public:
    using key_type = EntryId;
    using mapped_type = T;
    using value_type = std::pair<EntryId const, T>;
    using size_type = std::size_t;
    // The value each entry had before the step first changed it; none for an entry it added.
    using Journal = std::map<EntryId, std::optional<T>>;

private:
    struct Node {
        template <class... Args>
        explicit Node(EntryId id, Args&&... args)
            : entry(std::piecewise_construct, std::forward_as_tuple(id), std::forward_as_tuple(std::forward<Args>(args)...))
        {
        }
        value_type entry;
    };
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
    // A slot of the index: the entry's place in mOrder plus one; 0 for a free slot.
    using Slot = std::uint32_t;

public:
    template <bool kConst>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EntryTable::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<kConst, value_type const*, value_type*>;
        using reference = std::conditional_t<kConst, value_type const&, value_type&>;

        Iterator() = default;
        // A mutable iterator is also a const one.
        template <bool kOther, class = std::enable_if_t<kConst && !kOther>>
        Iterator(Iterator<kOther> const& other) : mTable(other.mTable), mAt(other.mAt)
        {
        }

        reference operator*() const { return mTable->mOrder[mAt]->entry; }
        pointer operator->() const { return &mTable->mOrder[mAt]->entry; }
        Iterator& operator++()
        {
            mAt = mTable->NextFrom(mAt + 1);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(Iterator const& a, Iterator const& b) { return a.mAt == b.mAt; }
        friend bool operator!=(Iterator const& a, Iterator const& b) { return a.mAt != b.mAt; }

    private:
        friend class EntryTable;
        template <bool>
        friend class Iterator;
        Iterator(EntryTable const* table, std::size_t at) : mTable(table), mAt(at) {}

        EntryTable const* mTable = nullptr;
        std::size_t mAt = kEnd;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    EntryTable() = default;
    // A copy is plain entries: it records into no step.
    EntryTable(EntryTable const& other) { CopyFrom(other); }
    EntryTable(EntryTable&& other) noexcept { TakeFrom(other); }
    EntryTable& operator=(EntryTable const& other)
    {
        if (this != &other) {
            NoteAll(other);
            CopyFrom(other);
        }
        return *this;
    }
    EntryTable& operator=(EntryTable&& other)
    {
        if (this != &other) {
            NoteAll(other);
            TakeFrom(other);
        }
        return *this;
    }

    const_iterator begin() const
    {
        Tidy();
        return const_iterator(this, NextFrom(0));
    }
    const_iterator end() const { return const_iterator(this, kEnd); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator find(EntryId id) const { return const_iterator(this, PlaceOf(id)); }
    T const& at(EntryId id) const
    {
        Node const* const node = FindNode(id);
        if (!node)
            throw std::out_of_range("no model entry with this id");
        return node->entry.second;
    }
    size_type count(EntryId id) const { return FindNode(id) ? 1 : 0; }
    size_type size() const { return mSize; }
    bool empty() const { return mSize == 0; }

    // Iterating for change may change any entry.
    iterator begin()
    {
        NoteAll(*this);
        Tidy();
        return iterator(this, NextFrom(0));
    }
    iterator end() { return iterator(this, kEnd); }
    iterator find(EntryId id)
    {
        Note(id);
        return iterator(this, PlaceOf(id));
    }
    T& at(EntryId id)
    {
        Note(id);
        Node* const node = FindNode(id);
        if (!node)
            throw std::out_of_range("no model entry with this id");
        return node->entry.second;
    }
    T& operator[](EntryId id)
    {
        Note(id);
        if (Node* const node = FindNode(id))
            return node->entry.second;
        return Add(id)->entry.second;
    }
    std::pair<iterator, bool> emplace(EntryId id, T value)
    {
        Note(id);
        if (std::size_t const at = PlaceOf(id); at != kEnd)
            return {iterator(this, at), false};
        Add(id, std::move(value));
        return {iterator(this, mOrder.size() - 1), true};
    }
    std::pair<iterator, bool> insert(value_type value)
    {
        EntryId const id = value.first;
        return emplace(id, std::move(value.second));
    }
    size_type erase(EntryId id)
    {
        Note(id);
        return Remove(id) ? 1 : 0;
    }
    iterator erase(iterator at) { return EraseAt(at.mAt); }
    iterator erase(const_iterator at) { return EraseAt(at.mAt); }
    void clear()
    {
        NoteAll(*this);
        Reset();
    }

    // Notes into the journal from now on; null stops.
    void RecordInto(Journal* journal) { mJournal = journal; }
    // Puts the journal's values back (removing the entries it has none for) and returns the
    // journal that puts back what they replaced.
    Journal Restore(Journal&& journal)
    {
        Journal replaced;
        for (auto& [id, value] : journal) {
            std::optional<T> current;
            if (Node* const node = FindNode(id)) {
                current = std::move(node->entry.second);
                Remove(id);
            }
            if (value)
                Add(id, std::move(*value));
            replaced.emplace_hint(replaced.end(), id, std::move(current));
        }
        Tidy();  // an undo puts entries back out of order and leaves places empty
        return replaced;
    }

private:
    // The index: open addressing with linear probing over places in mOrder, at most half full.
    static constexpr std::size_t kFirstSlots = 16;

    // The id itself: ids come from the model's counter, never from a file, so they do not bunch
    // up on purpose, and entries made one after another sit in neighbouring slots, which a walk
    // in id order then reads as it reads mOrder: in order, not one cache miss per lookup.
    static std::size_t Hash(EntryId id) { return static_cast<std::size_t>(id); }
    std::size_t SlotOf(EntryId id) const { return Hash(id) & (mSlots.size() - 1); }
    EntryId IdIn(Slot slot) const { return mOrder[slot - 1]->entry.first; }

    // The entry's place in mOrder, or kEnd.
    std::size_t PlaceOf(EntryId id) const
    {
        if (mSlots.empty())
            return kEnd;
        for (std::size_t slot = SlotOf(id);; slot = (slot + 1) & (mSlots.size() - 1)) {
            Slot const held = mSlots[slot];
            if (!held)
                return kEnd;
            if (IdIn(held) == id)
                return held - 1;
        }
    }
    Node* FindNode(EntryId id) const
    {
        std::size_t const at = PlaceOf(id);
        return at == kEnd ? nullptr : mOrder[at].get();
    }
    void Index(std::size_t at) const
    {
        std::size_t slot = SlotOf(mOrder[at]->entry.first);
        while (mSlots[slot])
            slot = (slot + 1) & (mSlots.size() - 1);
        mSlots[slot] = static_cast<Slot>(at + 1);
    }
    void Unindex(EntryId id)
    {
        std::size_t const mask = mSlots.size() - 1;
        std::size_t hole = SlotOf(id);
        while (IdIn(mSlots[hole]) != id)
            hole = (hole + 1) & mask;
        // Moves back the entries of the run after the hole that may sit in it.
        for (std::size_t next = (hole + 1) & mask; mSlots[next]; next = (next + 1) & mask) {
            std::size_t const home = SlotOf(IdIn(mSlots[next]));
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                mSlots[hole] = mSlots[next];
                hole = next;
            }
        }
        mSlots[hole] = 0;
    }
    void Reindex(std::size_t slots) const
    {
        mSlots.assign(slots, 0);
        for (std::size_t at = 0; at < mOrder.size(); ++at)
            if (mOrder[at])
                Index(at);
    }

    template <class... Args>
    Node* Add(EntryId id, Args&&... args)
    {
        if ((mSize + 1) * 2 > mSlots.size())
            Reindex(std::max(kFirstSlots, mSlots.size() * 2));
        if (!mOrder.empty() && mLastId >= id)
            mOrdered = false;
        mLastId = std::max(mLastId, id);
        mOrder.push_back(std::make_unique<Node>(id, std::forward<Args>(args)...));
        Index(mOrder.size() - 1);
        ++mSize;
        return mOrder.back().get();
    }
    // The entry goes; its place in the order stays empty until the order is put straight.
    bool Remove(EntryId id)
    {
        std::size_t const at = PlaceOf(id);
        if (at == kEnd)
            return false;
        Unindex(id);
        mOrder[at].reset();
        --mSize;
        return true;
    }
    iterator EraseAt(std::size_t at)
    {
        Note(mOrder[at]->entry.first);
        Remove(mOrder[at]->entry.first);
        return iterator(this, NextFrom(at + 1));
    }
    std::size_t NextFrom(std::size_t at) const
    {
        while (at < mOrder.size() && !mOrder[at])
            ++at;
        return at < mOrder.size() ? at : kEnd;
    }
    // Puts the order straight before an iteration: entries added out of id order go to their
    // place, and the places of removed entries go once they outnumber the entries.
    void Tidy() const
    {
        bool const sparse = mOrder.size() > 2 * mSize + kFirstSlots;
        if (mOrdered && !sparse)
            return;
        mOrder.erase(std::remove(mOrder.begin(), mOrder.end(), nullptr), mOrder.end());
        if (!mOrdered)
            std::sort(mOrder.begin(), mOrder.end(),
                [](auto const& a, auto const& b) { return a->entry.first < b->entry.first; });
        mOrdered = true;
        Reindex(mSlots.size());
    }
    void Reset()
    {
        mOrder.clear();
        mSlots.clear();
        mSize = 0;
        mLastId = kNoEntry;
        mOrdered = true;
    }
    void CopyFrom(EntryTable const& other)
    {
        Reset();
        for (auto const& node : other.mOrder)
            if (node)
                mOrder.push_back(std::make_unique<Node>(node->entry.first, node->entry.second));
        mSize = other.mSize;
        mLastId = other.mLastId;
        mOrdered = other.mOrdered;
        Reindex(other.mSlots.size());
    }
    void TakeFrom(EntryTable& other)
    {
        mOrder = std::move(other.mOrder);
        mSlots = std::move(other.mSlots);
        mSize = std::exchange(other.mSize, 0);
        mLastId = std::exchange(other.mLastId, kNoEntry);
        mOrdered = std::exchange(other.mOrdered, true);
        other.mOrder.clear();
        other.mSlots.clear();
    }

    void Note(EntryId id)
    {
        if (!mJournal)
            return;
        auto const noted = mJournal->lower_bound(id);
        if (noted != mJournal->end() && noted->first == id)
            return;
        Node const* const found = FindNode(id);
        mJournal->emplace_hint(noted, id, found ? std::optional<T>(found->entry.second) : std::optional<T>());
    }
    // Every entry of this table and those of the table that replaces it.
    void NoteAll(EntryTable const& replacement)
    {
        if (!mJournal)
            return;
        for (auto const& node : mOrder)
            if (node)
                Note(node->entry.first);
        if (&replacement != this)
            for (auto const& node : replacement.mOrder)
                if (node)
                    Note(node->entry.first);
    }

    // The entries in id order, with empty places where entries were removed.
    mutable std::vector<std::unique_ptr<Node>> mOrder;
    mutable bool mOrdered = true;  // mOrder is in id order
    mutable std::vector<Slot> mSlots;
    std::size_t mSize = 0;
    EntryId mLastId = kNoEntry;  // the largest id added since the table was empty
    Journal* mJournal = nullptr;
};

}  // namespace host::model
