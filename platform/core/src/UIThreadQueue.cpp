/*
 * A first-in, first-out queue of closures, which DispatchOne runs one at a time on the calling
 * thread. One mutex guards the items, and a closure runs after it is released, so it may push more
 * work.
 */
#include "kelcore/messaging/UIThreadQueue.h"

namespace kelcore::messaging {

UIThreadQueue& UIThreadQueue::Instance()
{
    static UIThreadQueue* queue = new UIThreadQueue;  // posts may come during static destruction
    return *queue;
}

void UIThreadQueue::Push(Work work)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mItems.push_back(std::move(work));
    }
    mPushed.notify_all();
}

bool UIThreadQueue::TakeOne(Work& out)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mItems.empty())
        return false;
    out = std::move(mItems.front());
    mItems.pop_front();
    return true;
}

bool UIThreadQueue::DispatchOne()
{
    Work work;
    if (!TakeOne(work))
        return false;
    // An empty function is taken off but not called, and still counts: true means that an item was
    // removed.
    if (work)
        work();
    return true;
}

bool UIThreadQueue::Empty() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mItems.empty();
}

std::size_t UIThreadQueue::Size() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mItems.size();
}

void UIThreadQueue::Clear()
{
    std::deque<Work> dropped;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        dropped.swap(mItems);
    }
    // The dropped closures are destroyed here, outside the lock, in case they post.
}

// Takes nothing off, so another thread may empty the queue before the caller dispatches. The
// predicate returns at once if items are waiting and sees through spurious wakeups.
bool UIThreadQueue::WaitNotEmpty(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mPushed.wait_for(lock, timeout, [this] { return !mItems.empty(); });
}

}  // namespace kelcore::messaging
