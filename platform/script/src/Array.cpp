#include "VlCore/Array.h"

namespace VlCore {

Variant const& Array::operator[](std::size_t index) const
{
    static Variant const undefined;
    return index < mItems.size() ? mItems[index] : undefined;
}

Variant& Array::at(std::size_t index)
{
    if (index >= mItems.size())
        mItems.resize(index + 1);
    return mItems[index];
}

void Array::removeAt(std::size_t index)
{
    if (index < mItems.size())
        mItems.erase(mItems.begin() + std::ptrdiff_t(index));
}

} // namespace VlCore
