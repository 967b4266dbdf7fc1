/*
 * Supplies one shared undefined value and an index removal that ignores positions past the end.
 */
#include "VlCore/Array.h"

namespace VlCore {

Variant const& Array::undefinedValue()
{
    static Variant const undefined;
    return undefined;
}

void Array::removeAt(std::size_t index)
{
    if (index < mItems.size())
        mItems.erase(mItems.begin() + std::ptrdiff_t(index));
}

}  // namespace VlCore
