#pragma once
#include "SoHeap.h"

namespace VlObjects {

// Growable array of untyped pointers. It grows 32 slots at a time and never shrinks.
// It does not own what the pointers point to.
class SoVectorBase : public SoHeap {
public:
    SoVectorBase();
    ~SoVectorBase() override;
    SoVectorBase(const SoVectorBase&) = delete;
    SoVectorBase& operator=(const SoVectorBase&) = delete;

    // Stores the pointer after the last item and answers the new count.
    long append(void* item);
    // Removes the first slot holding exactly this pointer; answers whether one was found.
    bool remove(const void* item);
    // Removes and answers the item at index; null for an index out of range.
    void* removeAt(long index);
    // The item at index; null for an index out of range.
    void* at(long index) const;

    long count() const { return mCount; }
    long capacity() const { return mCapacity; }

private:
    void** mItems;
    long mCount;
    long mCapacity;
};

}  // namespace VlObjects
