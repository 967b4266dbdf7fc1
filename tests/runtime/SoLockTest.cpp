/*
 * Tests the recursive lock, the scoped guard built on it, and the rule for which thread counts as
 * the main one. A helper starts a second thread that tries to take a lock and reports whether it
 * got through, which is how the tests see from outside if a lock is held. The last test counts
 * users of the thread layer through init() and exit(), and depends on no other user being left
 * when it begins.
 */
#include "ObjectLock.h"
#include "SoLock.h"
#include "SoLockable.h"
#include "Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using VlObjects::ObjectLock;
using VlObjects::SoLock;
using VlObjects::SoLockable;

namespace {

// Whether another thread gets the lock within a short while.
bool otherThreadAcquires(SoLock& lock, std::thread& other, std::atomic<bool>& acquired)
{
    // The thread captures its arguments by reference, so the lock and the flag have to outlive it.
    // The caller must join it, and on a false result must first release the lock it is blocked on.
    other = std::thread([&] {
        lock.acquire();
        acquired = true;
        lock.release();
    });
    // A free lock ends this loop early; a held one costs about 50 ms before false is returned.
    for (int i = 0; i < 50 && !acquired; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return acquired;
}

TEST(SoLockTest, IsRecursiveAndHeldUntilReleasedAsOftenAsAcquired)
{
    SoLock lock;
    EXPECT_EQ(0, lock.acquire());
    EXPECT_EQ(0, lock.acquire());  // the same thread does not block

    std::atomic<bool> acquired(false);
    std::thread other;
    EXPECT_FALSE(otherThreadAcquires(lock, other, acquired));
    // One of two acquisitions is given back, so the waiting thread must stay blocked.
    lock.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(acquired);
    lock.release();
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(SoLockTest, GuardsNestOnOneObjectAndCopiesLockApart)
{
    SoLockable object;
    SoLockable copy(object);
    {
        ObjectLock outer(object);
        ObjectLock inner(&object);
        ObjectLock none(nullptr);

        std::atomic<bool> acquired(false);
        std::thread other;
        // The guards hold the lock of object here, so success shows that the copy has a lock of
        // its own.
        EXPECT_TRUE(otherThreadAcquires(copy.getLock(), other, acquired));
        other.join();
    }
    std::atomic<bool> acquired(false);
    std::thread other;
    // Getting through now proves that both guards gave back their acquisition at the end of the
    // block.
    EXPECT_TRUE(otherThreadAcquires(object.getLock(), other, acquired));
    other.join();
}

TEST(SoLockTest, FirstUserIsTheMainThread)
{
    using VlObjects::Thread;
    // No lock or thread exists between tests, so this is the first use.
    EXPECT_TRUE(Thread::InitTerm::init());
    // The second user only raises the count, so two exit() calls are needed: the first returns
    // false, the second true.
    EXPECT_FALSE(Thread::InitTerm::init());
    EXPECT_EQ(0u, Thread::getCurrentID());
    unsigned long otherID = 0;
    std::thread([&] { otherID = Thread::getCurrentID(); }).join();
    EXPECT_NE(0u, otherID);
    EXPECT_FALSE(Thread::InitTerm::exit());
    EXPECT_TRUE(Thread::InitTerm::exit());
    EXPECT_FALSE(Thread::InitTerm::exit());  // no users left: nothing to end

    // The thread that creates the first lock becomes the main thread.
    unsigned long idInCreator = 1;
    unsigned long idElsewhere = 0;
    std::thread([&] {
        // The exits above left no users, so this lock makes its thread the first one. It stays
        // alive while the inner thread asks for its ID, which therefore has to differ from 0.
        SoLock lock;
        idInCreator = Thread::getCurrentID();
        std::thread([&] { idElsewhere = Thread::getCurrentID(); }).join();
    }).join();
    EXPECT_EQ(0u, idInCreator);
    EXPECT_NE(0u, idElsewhere);
}

}  // namespace
