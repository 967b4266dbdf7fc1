#pragma once
#include <cstddef>
#include <vector>
#include "VlCore/Variant.h"

namespace VlCore {

// A list of values, as passed to live-object calls.
class Array {
public:
    Array() = default;
    explicit Array(std::size_t length) : mItems(length) {}

    std::size_t length() const { return mItems.size(); }
    void setLength(std::size_t length) { mItems.resize(length); }
    // Past the end: undefined.
    Variant const& operator[](std::size_t index) const
    {
        return index < mItems.size() ? mItems[index] : undefinedValue();
    }
    Variant const& get(std::size_t index) const { return (*this)[index]; }
    Variant& at(std::size_t index)  // grows the array when needed
    {
        if (index >= mItems.size())
            mItems.resize(index + 1);
        return mItems[index];
    }
    void set(std::size_t index, Variant const& value) { at(index) = value; }
    void push(Variant const& value) { mItems.push_back(value); }
    void removeAt(std::size_t index);

private:
    static Variant const& undefinedValue();
    std::vector<Variant> mItems;
};

}  // namespace VlCore
