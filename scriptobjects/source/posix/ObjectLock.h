#pragma once
#include "SoHeap.h"

namespace VlObjects {

class SoLockable;

// Holds a lockable object's lock for the guard's scope. A null object guards nothing.
class ObjectLock : public SoHeap {
public:
    explicit ObjectLock(const SoLockable* object);
    explicit ObjectLock(const SoLockable& object);
    ~ObjectLock() override;
    ObjectLock(const ObjectLock&) = delete;
    ObjectLock& operator=(const ObjectLock&) = delete;

private:
    const SoLockable* mObject;
};

}  // namespace VlObjects
