/*
 * Stores untyped pointers in one block of slots that grows by a fixed step and closes the gap when
 * an item is removed. Items after a removed one shift down by one, so indexes kept from earlier no
 * longer match.
 */
#include "SoVectorBase.h"

#include <climits>
#include <cstring>
#include <new>

namespace VlObjects {

namespace {

const long kSlotStep = 32;

void** allocateSlots(long capacity)
{
    if (capacity > LONG_MAX / static_cast<long>(sizeof(void*)))
        throw std::bad_alloc();
    return static_cast<void**>(SoHeap::allocHeap(static_cast<std::size_t>(capacity) * sizeof(void*)));
}

}  // namespace

SoVectorBase::SoVectorBase() : mItems(allocateSlots(kSlotStep)), mCount(0), mCapacity(kSlotStep) {}

SoVectorBase::~SoVectorBase()
{
    freeHeap(mItems);
}

long SoVectorBase::append(void* item)
{
    if (mCount == mCapacity) {
        // Item 33 finds 32 slots full and moves the list to a block of 64. The old block is freed
        // only after the copy, so a failed allocation leaves the list unchanged.
        void** items = allocateSlots(mCapacity + kSlotStep);
        std::memcpy(items, mItems, static_cast<std::size_t>(mCount) * sizeof(void*));
        freeHeap(mItems);
        mItems = items;
        mCapacity += kSlotStep;
    }
    mItems[mCount] = item;
    return ++mCount;
}

bool SoVectorBase::remove(const void* item)
{
    for (long i = 0; i < mCount; ++i) {
        if (mItems[i] == item) {
            removeAt(i);
            return true;
        }
    }
    return false;
}

void* SoVectorBase::removeAt(long index)
{
    if (index < 0 || index >= mCount)
        return nullptr;
    void* item = mItems[index];
    // The ranges overlap, which memcpy does not allow; removing the last item moves zero bytes.
    std::memmove(mItems + index, mItems + index + 1, static_cast<std::size_t>(mCount - index - 1) * sizeof(void*));
    --mCount;
    return item;
}

void* SoVectorBase::at(long index) const
{
    return index >= 0 && index < mCount ? mItems[index] : nullptr;
}

}  // namespace VlObjects
