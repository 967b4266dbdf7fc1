/*
 * One counter under a mutex decides when the shared mutex attribute is built and destroyed. Each
 * countUser needs a matching uncountUser, and the pointer from sharedLockAttributes is fit for
 * creating mutexes only between the first count and the last uncount. The main thread record
 * outlasts the last user and is replaced by the next first one.
 */
#include "ThreadSupport.h"

namespace VlObjects {

namespace {

// Statically initialised and never destroyed, so that locks created or destroyed during
// static construction or destruction still count correctly.
pthread_mutex_t gInitTermMutex = PTHREAD_MUTEX_INITIALIZER;
unsigned long gInitTermCounter = 0;
pthread_mutexattr_t gSoLockAttrs;
pthread_t mainThreadID;
bool gHasMainThread = false;

}  // namespace

bool ThreadSupport::countUser()
{
    pthread_mutex_lock(&gInitTermMutex);
    const bool first = gInitTermCounter++ == 0;
    if (first) {
        mainThreadID = pthread_self();
        gHasMainThread = true;
        pthread_mutexattr_init(&gSoLockAttrs);
        pthread_mutexattr_settype(&gSoLockAttrs, PTHREAD_MUTEX_RECURSIVE);
    }
    pthread_mutex_unlock(&gInitTermMutex);
    return first;
}

bool ThreadSupport::uncountUser()
{
    pthread_mutex_lock(&gInitTermMutex);
    bool last = false;
    // Guards the unsigned counter, which would otherwise wrap from 0 to its maximum and keep a
    // later user from being first.
    if (gInitTermCounter > 0) {
        last = --gInitTermCounter == 0;
        if (last)
            pthread_mutexattr_destroy(&gSoLockAttrs);
    }
    pthread_mutex_unlock(&gInitTermMutex);
    return last;
}

const pthread_mutexattr_t* ThreadSupport::sharedLockAttributes()
{
    return &gSoLockAttrs;
}

bool ThreadSupport::isMainThread()
{
    pthread_mutex_lock(&gInitTermMutex);
    const bool main = gHasMainThread && pthread_equal(pthread_self(), mainThreadID);
    pthread_mutex_unlock(&gInitTermMutex);
    return main;
}

}  // namespace VlObjects
