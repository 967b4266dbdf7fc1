#pragma once
#include "SoHeap.h"

namespace VlObjects {

// Recursive mutex: a thread that holds it may acquire it again and releases it as
// many times.
class SoLock : public SoHeap {
public:
    SoLock();
    ~SoLock() override;
    SoLock(const SoLock&) = delete;
    SoLock& operator=(const SoLock&) = delete;

    // Both answer the POSIX result.
    int acquire();
    int release();

    class LockData;

private:
    LockData* mLockData;
};

}  // namespace VlObjects
