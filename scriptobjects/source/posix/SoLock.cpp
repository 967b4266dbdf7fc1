/*
 * Wraps a POSIX mutex in a private data class, which keeps pthread types out of the header.
 */
#include "SoLock.h"

#include "ThreadSupport.h"

#include <pthread.h>

namespace VlObjects {

class SoLock::LockData : public SoHeap {
public:
    LockData()
    {
        // Counted before the shared attributes are fetched, and uncounted only after the mutex is
        // destroyed.
        ThreadSupport::countUser();
        pthread_mutex_init(&mMutex, ThreadSupport::sharedLockAttributes());
    }
    ~LockData() override
    {
        pthread_mutex_destroy(&mMutex);
        ThreadSupport::uncountUser();
    }

    pthread_mutex_t mMutex;
};

SoLock::SoLock() : mLockData(new LockData()) {}

SoLock::~SoLock()
{
    delete mLockData;
}

int SoLock::acquire()
{
    return pthread_mutex_lock(&mLockData->mMutex);
}

int SoLock::release()
{
    return pthread_mutex_unlock(&mLockData->mMutex);
}

}  // namespace VlObjects
