#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace kelcore::messaging {

// The UI thread's queue of posted work: a thread-safe FIFO of closures. Any thread pushes; the
// host's event loop takes the items on its thread, one at a time, in push order.
class UIThreadQueue {
public:
    using Work = std::function<void()>;

    static UIThreadQueue& Instance();

    void Push(Work work);
    // Takes the oldest item without running it; false when the queue is empty.
    bool TakeOne(Work& out);
    // Runs the oldest item (outside the queue's lock); false when the queue was empty.
    bool DispatchOne();
    bool Empty() const;
    std::size_t Size() const;
    void Clear();
    // Waits until the queue holds an item or the time is over; true when it holds one.
    bool WaitNotEmpty(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mPushed;
    std::deque<Work> mItems;
};

}  // namespace kelcore::messaging
