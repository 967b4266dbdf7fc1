/*
 * Gives each object a lock of its own for life.
 */
#include "SoLockable.h"

#include "SoLock.h"

namespace VlObjects {

SoLockable::SoLockable() : mLock(new SoLock()) {}

SoLockable::SoLockable(const SoLockable& /*other*/) : SoHeap(), mLock(new SoLock()) {}

// Each side keeps its lock; sharing the pointer would delete one lock twice.
SoLockable& SoLockable::operator=(const SoLockable& /*other*/)
{
    return *this;
}

SoLockable::~SoLockable()
{
    delete mLock;
}

}  // namespace VlObjects
