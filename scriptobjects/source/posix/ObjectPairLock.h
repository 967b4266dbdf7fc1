#pragma once
#include "SoHeap.h"

namespace VlObjects {

class SoLockable;

// Holds the locks of two lockable objects for the guard's scope. They are taken in the
// order of the objects' addresses, so that two threads locking the same pair from either
// side cannot deadlock.
class ObjectPairLock : public SoHeap {
public:
    ObjectPairLock(const SoLockable& one, const SoLockable& other);
    ~ObjectPairLock() override;
    ObjectPairLock(const ObjectPairLock&) = delete;
    ObjectPairLock& operator=(const ObjectPairLock&) = delete;

private:
    const SoLockable* mFirst;
    const SoLockable* mSecond;
};

}  // namespace VlObjects
