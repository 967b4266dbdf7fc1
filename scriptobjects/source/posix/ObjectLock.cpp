/*
 * Holds an object's lock from construction to destruction, so the object must outlive the guard
 * and both ends must run on one thread.
 */
#include "ObjectLock.h"

#include "SoLock.h"
#include "SoLockable.h"

namespace VlObjects {

ObjectLock::ObjectLock(const SoLockable* object) : mObject(object)
{
    if (mObject != nullptr)
        mObject->getLock().acquire();
}

ObjectLock::ObjectLock(const SoLockable& object) : ObjectLock(&object) {}

ObjectLock::~ObjectLock()
{
    if (mObject != nullptr)
        mObject->getLock().release();
}

}  // namespace VlObjects
