/*
 * Drives the Carbon event calls over the host's event loop and clock, mostly through a polling
 * wait like the one the object model uses. On the virtual clock a poll that finds nothing moves
 * time on, so long waits end without real waiting and ticks can be checked exactly. Loop and clock
 * are shared by the whole process, which is why the fixture resets the loop on both sides of a
 * test and puts the real clock back.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "base/EventLoop.h"
#include "base/HostClock.h"
#include "carbon/CarbonEvents.h"

namespace {

using host::EventLoop;
using host::HostClock;

// The way the object model waits: poll the queue without waiting, dispatch what comes, and
// stop at the deadline, when the tick count falls below the start, or on a receive error.
struct WaitResult {
    UInt32 passes = 0;
    OSStatus lastStatus = noErr;
};

WaitResult PollingWait(unsigned milliseconds)
{
    WaitResult result;
    UInt32 const start = TickCount();
    // A tick is a sixtieth of a second, so milliseconds * 60 / 1000 is shortened to 3/50 and
    // rounded down: 2000 ms gives 120 ticks, 16 ms gives 48 / 50 = 0.
    UInt32 const deadline = start + (3u * milliseconds) / 50u;
    for (;;) {
        ++result.passes;
        EventRef event = nullptr;
        EventTargetRef const target = GetEventDispatcherTarget();
        result.lastStatus = ReceiveNextEvent(0, nullptr, 0, true, &event);
        if (result.lastStatus == noErr) {
            SendEventToEventTarget(event, target);
            ReleaseEvent(event);
        }
        // The clock is read after the dispatch, so at least one pass is made even when the
        // deadline equals the start.
        UInt32 const now = TickCount();
        if (now >= deadline || now < start)
            break;
        // A timeout only means that the queue had nothing due, so polling goes on; other failures
        // end the wait.
        if (result.lastStatus != noErr && result.lastStatus != eventLoopTimedOutErr)
            break;
    }
    return result;
}

class CarbonWaitTest : public ::testing::Test {
protected:
    void SetUp() override { EventLoop::Instance().Reset(); }
    void TearDown() override
    {
        EventLoop::Instance().Reset();
        HostClock::Instance().UseReal();
    }
};

TEST_F(CarbonWaitTest, TwoSecondWaitPassesOnTheVirtualClockAndFiresTimedEventOnItsTick)
{
    HostClock::Instance().UseVirtual(5000);
    UInt32 firedAt = 0;
    int fired = 0;
    EventLoop::Instance().PostAfter(500, [&] {
        firedAt = TickCount();
        ++fired;
    });
    auto const realStart = std::chrono::steady_clock::now();
    WaitResult const result = PollingWait(2000);
    auto const realTime = std::chrono::steady_clock::now() - realStart;

    // 2000 ms are 120 ticks from 5000, and the event posted for 500 ms is due 30 ticks in, at
    // 5030.
    EXPECT_EQ(TickCount(), 5120u);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, 5030u);
    EXPECT_EQ(result.lastStatus, eventLoopTimedOutErr);
    EXPECT_LT(result.passes, 200u);
    EXPECT_LT(realTime, std::chrono::milliseconds(500));
}

TEST_F(CarbonWaitTest, InjectedReceiveErrorEndsTheWaitAtOnce)
{
    HostClock::Instance().UseVirtual(0);
    EventLoop::Instance().InjectReceiveError(-9999);
    WaitResult const result = PollingWait(30000);
    // Without the error this wait would last 1800 ticks; it ends in its first pass with the clock
    // unmoved.
    EXPECT_EQ(result.passes, 1u);
    EXPECT_EQ(result.lastStatus, -9999);
    EXPECT_EQ(TickCount(), 0u);
}

TEST_F(CarbonWaitTest, TimedEventsAndElapsedTicksSurviveTheTickWrap)
{
    HostClock::Instance().UseVirtual(0xFFFFFFF0u);
    UInt32 firedAt = 0;
    EventLoop::Instance().PostAfter(500, [&] { firedAt = TickCount(); });
    UInt32 const start = TickCount();
    // The unsigned difference stays right across the wrap: 44 - (2^32 - 16) is 60 in 32 bits,
    // whereas comparing the two counts directly would fail.
    while (static_cast<UInt32>(TickCount() - start) < 60) {
        EventRef event = nullptr;
        if (ReceiveNextEvent(0, nullptr, 0, true, &event) == noErr) {
            SendEventToEventTarget(event, GetEventDispatcherTarget());
            ReleaseEvent(event);
        }
    }
    EXPECT_EQ(firedAt, 14u);  // 30 ticks after 2^32 - 16
    EXPECT_EQ(TickCount(), 44u);
}

TEST_F(CarbonWaitTest, ShortWaitRunsOnePassAndDispatchesOneEvent)
{
    HostClock::Instance().UseVirtual(100);
    int ran = 0;
    EventLoop::Instance().Post([&] { ++ran; });
    EventLoop::Instance().Post([&] { ++ran; });
    // 16 ms round down to no ticks, so the deadline is reached after the first event and the
    // second is not dispatched.
    WaitResult const result = PollingWait(16);
    EXPECT_EQ(result.passes, 1u);
    EXPECT_EQ(ran, 1);
}

TEST_F(CarbonWaitTest, CallsRefuseBadArguments)
{
    EXPECT_EQ(ReceiveNextEvent(0, nullptr, 0, true, nullptr), paramErr);
    EXPECT_EQ(SendEventToEventTarget(nullptr, GetEventDispatcherTarget()), paramErr);
    int ran = 0;
    EventLoop::Instance().Post([&] { ++ran; });
    EventRef event = nullptr;
    ASSERT_EQ(ReceiveNextEvent(0, nullptr, 0, true, &event), noErr);
    // Without a target the event is refused and its handler does not run, but the caller still
    // holds the event and has to release it.
    EXPECT_EQ(SendEventToEventTarget(event, nullptr), eventNotHandledErr);
    EXPECT_EQ(ran, 0);
    ReleaseEvent(event);
}

}  // namespace
