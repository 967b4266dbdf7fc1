#pragma once
// Small owning containers of the core.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "VlCore/String.h"

namespace VlCore {

// A list that owns its entries.
template <class T>
class SimpleArray {
public:
    std::size_t length() const { return mItems.size(); }
    T* operator[](std::size_t i) const { return i < mItems.size() ? mItems[i].get() : nullptr; }
    void append(T* item) { mItems.emplace_back(item); }
    void clear() { mItems.clear(); }

private:
    std::vector<std::unique_ptr<T>> mItems;
};

// A table from texts to owned values.
template <class T>
class THashTable {
public:
    T* get(String const& key) const
    {
        auto it = mItems.find(key.str());
        return it == mItems.end() ? nullptr : it->second.get();
    }
    void put(String const& key, T* value) { mItems[key.str()].reset(value); }
    bool remove(String const& key) { return mItems.erase(key.str()) != 0; }
    void clear() { mItems.clear(); }
    std::size_t size() const { return mItems.size(); }

private:
    std::unordered_map<std::u16string, std::unique_ptr<T>> mItems;
};

using HashTable = THashTable<String>;

}  // namespace VlCore
