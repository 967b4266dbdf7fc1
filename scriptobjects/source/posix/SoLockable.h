#pragma once
#include "SoHeap.h"

namespace VlObjects {

class SoLock;

// Base of every object that more than one thread uses: it owns one recursive lock.
// A copy gets a lock of its own.
class SoLockable : public SoHeap {
public:
    SoLockable();
    SoLockable(const SoLockable& other);
    SoLockable& operator=(const SoLockable& other);
    ~SoLockable() override;

    SoLock& getLock() const { return *mLock; }

private:
    SoLock* mLock;
};

}  // namespace VlObjects
