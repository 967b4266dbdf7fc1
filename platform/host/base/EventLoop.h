#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "base/Event.h"

namespace host {

// The host's main-thread event queue. Its events are closures. Posted events and the core
// library's posted UI-thread messages share one FIFO (kelcore::messaging::UIThreadQueue), so
// they are taken in the order they were posted; timed events join that queue when the host
// clock reaches them.
class EventLoop {
public:
    static constexpr int kNoError = 0;
    static constexpr int kTimedOut = -9875;

    static EventLoop& Instance();

    // Thread-safe.
    void Post(std::function<void()> action);
    // Due when the host clock has moved on by the milliseconds (rounded up to whole ticks).
    void PostAfter(std::uint64_t milliseconds, std::function<void()> action);

    // Takes the next pending event. Returns kNoError with out set to an event the caller must
    // Release, kTimedOut when none became pending within the time-out, or an injected error.
    // pull false only reports whether one is pending (out stays null, the event stays queued).
    // With the virtual clock nothing waits in real time: a receive without time-out that finds
    // nothing pending lets one tick pass, so a polling wait passes its ticks without real time;
    // a receive with a time-out moves the clock to the next timed event within it, or to its end.
    int ReceiveNext(double timeoutSeconds, bool pull, Event*& out);
    // Runs the event's handler on this thread; a null event does nothing.
    void Dispatch(Event* event);
    void Release(Event* event);

    // Dispatches every event due now (those pending when it starts); returns how many ran.
    std::size_t RunPending();

    // Test hooks.
    void InjectReceiveError(int code);  // the next receive returns code; several queue up
    std::size_t PendingCount() const;   // events ready now (timed events not yet due excluded)
    std::size_t TimedCount() const;     // timed events not yet due
    void Reset();                       // drops every pending and timed event and injected error

private:
    struct TimedEvent {
        std::uint32_t postedAt;
        std::uint32_t delay;
        std::uint64_t sequence;
        std::function<void()> action;
    };

    void MoveDueTimedEvents(std::uint32_t now);
    // Ticks from now until the earliest timed event; false when there is none.
    bool TicksToNextTimedEvent(std::uint32_t now, std::uint32_t& ticks) const;

    mutable std::mutex mMutex;
    std::vector<TimedEvent> mTimed;
    std::uint64_t mNextSequence = 0;
    std::deque<int> mInjectedErrors;
};

}  // namespace host
