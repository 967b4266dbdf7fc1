#include <gtest/gtest.h>

#include <vector>

#include "WaitForTime.h"
#include "base/EventLoop.h"
#include "base/HostClock.h"

namespace {

using host::EventLoop;
using host::HostClock;

// On the virtual clock a receive that finds nothing pending moves the clock by one tick, so
// with an empty queue the ticks a wait lasts are its passes.
class WaitForTimeTest : public ::testing::Test {
protected:
    void SetUp() override { Start(5000); }
    void TearDown() override
    {
        EventLoop::Instance().Reset();
        HostClock::Instance().UseReal();
    }
    void Start(std::uint32_t ticks)
    {
        HostClock::Instance().UseVirtual(ticks);
        EventLoop::Instance().Reset();
    }
    // Ticks the wait took.
    std::uint32_t Wait(unsigned milliseconds)
    {
        std::uint32_t const before = HostClock::Instance().TickCount();
        KVR::UTIL::WaitForTime(milliseconds);
        return HostClock::Instance().TickCount() - before;
    }
};

TEST_F(WaitForTimeTest, LastsMillisecondsTimesSixtyOverAThousandTicks)
{
    struct Case {
        unsigned milliseconds;
        std::uint32_t ticks;
    } const cases[] = {{0, 1}, {16, 1}, {17, 1}, {33, 1}, {34, 2}, {2000, 120}, {30000, 1800}};
    for (Case const& c : cases)
        EXPECT_EQ(Wait(c.milliseconds), c.ticks) << c.milliseconds << " ms";
}

TEST_F(WaitForTimeTest, DispatchesAtMostOneEventPerPass)
{
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i)
        EventLoop::Instance().Post([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(Wait(10), 0u);  // one pass that took an event does not move the clock
    EXPECT_EQ(ran, std::vector<int> {0});
    EXPECT_EQ(EventLoop::Instance().PendingCount(), 2u);
}

TEST_F(WaitForTimeTest, EventsArrivingDuringTheWaitRunInLaterPassesInOrder)
{
    std::vector<int> ran;
    EventLoop::Instance().PostAfter(500, [&ran] {
        ran.push_back(1);
        EventLoop::Instance().Post([&ran] { ran.push_back(2); });
    });
    EventLoop::Instance().PostAfter(1000, [&ran] { ran.push_back(3); });
    EXPECT_EQ(Wait(2000), 120u);
    EXPECT_EQ(ran, (std::vector<int> {1, 2, 3}));
}

TEST_F(WaitForTimeTest, AReceiveErrorEndsTheWaitAtOnce)
{
    bool ran = false;
    EventLoop::Instance().Post([&ran] { ran = true; });
    EventLoop::Instance().InjectReceiveError(-50);
    EXPECT_EQ(Wait(2000), 0u);
    EXPECT_FALSE(ran);
}

TEST_F(WaitForTimeTest, AWrapOfTheTickCounterNeitherEndsNorProlongsTheWait)
{
    for (std::uint32_t before : {10u, 60u, 1u}) {
        Start(0xFFFFFFFFu - before + 1);  // the counter wraps `before` ticks into the wait
        EXPECT_EQ(Wait(1000), 60u) << before;
    }
}

}  // namespace
