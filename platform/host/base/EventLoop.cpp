/*
 * Runs main-thread work from two stores: UIThreadQueue holds what is ready, and mTimed holds
 * delayed work until its tick comes. ReceiveNext returns an injected error first, if there is one;
 * otherwise it moves due work into the queue and takes the oldest. The receiver passes the event
 * to Dispatch and then to Release. A virtual clock is advanced by ReceiveNext itself, while a real
 * one makes it wait on the queue. mMutex guards the timed events and the injected errors.
 */
#include "base/EventLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "base/HostClock.h"
#include "kelcore/messaging/UIThreadQueue.h"

namespace host {
namespace {

using kelcore::messaging::UIThreadQueue;

// Takes (pull) or looks for (no pull) the oldest ready event.
bool TakeReady(bool pull, Event*& out)
{
    UIThreadQueue& queue = UIThreadQueue::Instance();
    // Looking leaves out as it is, so ReceiveNext then answers kNoError with a null event.
    if (!pull)
        return !queue.Empty();
    UIThreadQueue::Work work;
    if (!queue.TakeOne(work))
        return false;
    // The receiver owns this event and gives it back through Release.
    out = new Event {std::move(work)};
    return true;
}

// A time-out in whole ticks, rounded up; forever for a negative time-out.
std::uint32_t TimeoutTicks(double timeoutSeconds)
{
    if (timeoutSeconds < 0 || !std::isfinite(timeoutSeconds))
        return std::numeric_limits<std::uint32_t>::max();
    // Rounding up keeps a tiny positive time-out from becoming 0, which ReceiveNext treats as a
    // poll. The limit is checked before the cast, as converting a double that is too large is
    // undefined.
    double const ticks = std::ceil(timeoutSeconds * HostClock::kTicksPerSecond);
    return ticks >= 4294967295.0 ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(ticks);
}

}  // namespace

EventLoop& EventLoop::Instance()
{
    static EventLoop* loop = new EventLoop;
    return *loop;
}

void EventLoop::Post(std::function<void()> action)
{
    UIThreadQueue::Instance().Push(std::move(action));
}

void EventLoop::PostAfter(std::uint64_t milliseconds, std::function<void()> action)
{
    std::uint32_t const now = HostClock::Instance().TickCount();
    std::lock_guard<std::mutex> lock(mMutex);
    mTimed.push_back({now, HostClock::TicksForMilliseconds(milliseconds), mNextSequence++, std::move(action)});
}

void EventLoop::MoveDueTimedEvents(std::uint32_t now)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Unsigned subtraction stays right when the tick count wraps: posted at 4294967290 and seen at
    // 4, an event is 10 ticks old.
    auto notDue = [now](TimedEvent const& e) { return static_cast<std::uint32_t>(now - e.postedAt) < e.delay; };
    auto firstDue = std::stable_partition(mTimed.begin(), mTimed.end(), notDue);
    if (firstDue == mTimed.end())
        return;
    // Earliest deadline first (the most overdue), posting order among equals.
    auto overdue = [now](TimedEvent const& e) { return static_cast<std::uint32_t>(now - e.postedAt) - e.delay; };
    std::sort(firstDue, mTimed.end(), [&overdue](TimedEvent const& a, TimedEvent const& b) {
        return overdue(a) != overdue(b) ? overdue(a) > overdue(b) : a.sequence < b.sequence;
    });
    for (auto it = firstDue; it != mTimed.end(); ++it)
        UIThreadQueue::Instance().Push(std::move(it->action));
    mTimed.erase(firstDue, mTimed.end());
}

// Sets ticks only when it returns true; an overdue event gives 0.
bool EventLoop::TicksToNextTimedEvent(std::uint32_t now, std::uint32_t& ticks) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    bool found = false;
    for (TimedEvent const& e : mTimed) {
        std::uint32_t const elapsed = now - e.postedAt;
        std::uint32_t const remaining = elapsed >= e.delay ? 0 : e.delay - elapsed;
        if (!found || remaining < ticks)
            ticks = remaining;
        found = true;
    }
    return found;
}

int EventLoop::ReceiveNext(double timeoutSeconds, bool pull, Event*& out)
{
    out = nullptr;
    {
        // The lock ends with this block because MoveDueTimedEvents takes the same mutex, which
        // cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mInjectedErrors.empty()) {
            int const code = mInjectedErrors.front();
            mInjectedErrors.pop_front();
            return code;
        }
    }
    HostClock& clock = HostClock::Instance();
    MoveDueTimedEvents(clock.TickCount());
    if (TakeReady(pull, out))
        return kNoError;

    std::uint32_t const timeout = TimeoutTicks(timeoutSeconds);
    if (clock.IsVirtual()) {
        std::uint32_t next = 0;
        bool const timed = TicksToNextTimedEvent(clock.TickCount(), next);
        if (timeout == 0) {
            // A poll that finds nothing lets one tick pass, so a polling wait sees every tick and
            // timed events become due exactly when their time comes, not before the wait ends.
            (void)timed;
            clock.Advance(1);
            return kTimedOut;
        }
        // With a time-out of 50 and the next event in 80 ticks, the clock moves 50 and the call
        // times out; with the event in 30 it moves 30 and delivers it. An endless wait with no
        // timed event passes one tick and returns.
        if (!timed || next > timeout) {
            clock.Advance(timeout == std::numeric_limits<std::uint32_t>::max() ? 1 : timeout);
            return kTimedOut;
        }
        clock.Advance(next);
        MoveDueTimedEvents(clock.TickCount());
        return TakeReady(pull, out) ? kNoError : kTimedOut;
    }

    if (timeout == 0)
        return kTimedOut;
    std::uint32_t const start = clock.TickCount();
    for (;;) {
        std::uint32_t const waited = clock.TickCount() - start;
        if (waited >= timeout)
            return kTimedOut;
        std::uint32_t step = timeout - waited;
        std::uint32_t next = 0;
        // Waits no longer than until the next timed event, but at least one tick.
        if (TicksToNextTimedEvent(clock.TickCount(), next))
            step = std::min(step, std::max<std::uint32_t>(next, 1));
        std::uint64_t const milliseconds
            = (static_cast<std::uint64_t>(step) * 1000 + HostClock::kTicksPerSecond - 1) / HostClock::kTicksPerSecond;
        // The one-second cap makes the loop look at mTimed again, since PostAfter does not touch
        // the queue being waited on.
        UIThreadQueue::Instance().WaitNotEmpty(std::chrono::milliseconds(std::min<std::uint64_t>(milliseconds, 1000)));
        MoveDueTimedEvents(clock.TickCount());
        if (TakeReady(pull, out))
            return kNoError;
    }
}

void EventLoop::Dispatch(Event* event)
{
    if (event && event->action)
        event->action();
}

void EventLoop::Release(Event* event)
{
    delete event;
}

std::size_t EventLoop::RunPending()
{
    MoveDueTimedEvents(HostClock::Instance().TickCount());
    UIThreadQueue& queue = UIThreadQueue::Instance();
    // The count is taken first, so work posted by the running actions waits for the next call:
    // with three queued, at most three run.
    std::size_t const due = queue.Size();
    std::size_t ran = 0;
    while (ran < due && queue.DispatchOne())
        ++ran;
    return ran;
}

void EventLoop::InjectReceiveError(int code)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mInjectedErrors.push_back(code);
}

// Counts the ready queue alone; a timed event is not included until it has been moved there, even
// if it is due.
std::size_t EventLoop::PendingCount() const
{
    return UIThreadQueue::Instance().Size();
}

std::size_t EventLoop::TimedCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTimed.size();
}

void EventLoop::Reset()
{
    // Declared outside the lock so the dropped actions are destroyed after it is released; a
    // destructor that called back into the loop would otherwise deadlock.
    std::vector<TimedEvent> dropped;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        dropped.swap(mTimed);
        mInjectedErrors.clear();
    }
    UIThreadQueue::Instance().Clear();
}

}  // namespace host
