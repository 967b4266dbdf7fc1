/*
 * Implements the counting with atomic operations, so holders on different threads can add and
 * release references.
 */
#include "kelcore/utility/RefCountedObject.h"

#include <cassert>

namespace kelcore::utility {

void RefCountedObject::AddRefCount() const
{
    mRefCount.fetch_add(1, std::memory_order_seq_cst);
}

void RefCountedObject::ReleaseRefCount() const
{
    // fetch_sub returns the old count, so only the release that saw 1 deletes.
    std::uint32_t const before = mRefCount.fetch_sub(1, std::memory_order_seq_cst);
    assert(before != 0 && "release without a reference");
    if (before == 1)
        delete this;
}

}  // namespace kelcore::utility
