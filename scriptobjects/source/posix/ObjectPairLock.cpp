#include "ObjectPairLock.h"

#include "SoLock.h"
#include "SoLockable.h"

#include <functional>

namespace VlObjects {

ObjectPairLock::ObjectPairLock(const SoLockable& one, const SoLockable& other)
    : mFirst(std::less<const SoLockable*>()(&one, &other) ? &one : &other), mSecond(mFirst == &one ? &other : &one)
{
    // The locks are recursive: one object given twice is simply held twice.
    mFirst->getLock().acquire();
    mSecond->getLock().acquire();
}

ObjectPairLock::~ObjectPairLock()
{
    mSecond->getLock().release();
    mFirst->getLock().release();
}

}  // namespace VlObjects
