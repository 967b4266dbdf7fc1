/*
 * Exercises the host's event loop and clock directly: posting, timed events, receiving,
 * dispatching and injected errors. Posted functions and messages for the UI thread go into one
 * queue, which is emptied either by RunPending or by a receive, dispatch and release cycle. The
 * fixture starts the virtual clock at 1000 ticks, so deadlines can be worked out exactly, and
 * resets the shared loop around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/EventLoop.h"
#include "base/HostClock.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/messaging/TypedMessage.h"

namespace {

using host::Event;
using host::EventLoop;
using host::HostClock;

struct Note : kelcore::messaging::TypedMessage<Note> {
    static constexpr char const* kTypeName = "test.Note";
    explicit Note(std::string text) : mText(std::move(text)) {}
    std::string mText;
};

class NoteListener : public kelcore::messaging::Listener {
public:
    explicit NoteListener(std::vector<std::string>& journal) : mJournal(journal) {}
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        // The cast result is used directly, so this listener belongs on a station that carries
        // only Note messages.
        mJournal.push_back("msg:" + kelcore::messaging::MessageCast<Note>(message)->mText);
    }

private:
    std::vector<std::string>& mJournal;
};

class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventLoop::Instance().Reset();
        HostClock::Instance().UseVirtual(1000);
    }
    void TearDown() override
    {
        EventLoop::Instance().Reset();
        HostClock::Instance().UseReal();
    }
    EventLoop& loop = EventLoop::Instance();
    std::vector<std::string> journal;
};

TEST_F(EventLoopTest, PostedMessagesAndEventsShareOneFifo)
{
    NoteListener listener(journal);
    kelcore::messaging::AddListener("test.loop", &listener);
    loop.Post([&] { journal.push_back("event:1"); });
    kelcore::messaging::PostMessageToUIThread("test.loop", Note("a"), false);
    // Joining the thread before the next post fixes the order, so the event from the other thread
    // is surely third.
    std::thread([&] { loop.Post([&] { journal.push_back("event:2"); }); }).join();
    kelcore::messaging::PostMessageToUIThread("test.loop", Note("b"), true);
    EXPECT_EQ(loop.PendingCount(), 4u);

    Event* event = nullptr;
    EXPECT_EQ(loop.ReceiveNext(0, false, event), EventLoop::kNoError);  // a look only
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(loop.PendingCount(), 4u);
    // A received event belongs to the caller: it leaves the queue here, runs only when dispatched,
    // and is released afterwards.
    while (loop.ReceiveNext(0, true, event) == EventLoop::kNoError) {
        loop.Dispatch(event);
        loop.Release(event);
    }
    EXPECT_EQ(journal, (std::vector<std::string> {"event:1", "msg:a", "event:2", "msg:b"}));
    // Disposed while the listener is still alive, since the station outlasts this function's
    // locals.
    kelcore::messaging::DisposeStation("test.loop");
}

TEST_F(EventLoopTest, RunPendingLeavesEventsPostedMeanwhileForLater)
{
    // The inner post happens while RunPending is working. It is left for the next call, so an
    // event that keeps posting itself cannot hold one call forever.
    loop.Post([&] {
        journal.push_back("first");
        loop.Post([&] { journal.push_back("reposted"); });
    });
    EXPECT_EQ(loop.RunPending(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string> {"first"}));
    EXPECT_EQ(loop.RunPending(), 1u);
    EXPECT_EQ(loop.RunPending(), 0u);
}

TEST_F(EventLoopTest, TimedEventsFireInDeadlineOrderWhenTheClockReachesThem)
{
    loop.PostAfter(1000, [&] { journal.push_back("late"); });
    loop.PostAfter(500, [&] { journal.push_back("early"); });
    loop.PostAfter(500, [&] { journal.push_back("early2"); });
    // 500 ms are 30 ticks, so after 29 nothing is due. The next 31 bring the total to 60, which is
    // also the 1000 ms deadline.
    HostClock::Instance().Advance(29);
    EXPECT_EQ(loop.RunPending(), 0u);
    HostClock::Instance().Advance(31);  // both deadlines passed at once
    EXPECT_EQ(loop.RunPending(), 3u);
    // Deadlines decide first, then posting order: "late" was posted first but runs last, and the
    // two equal deadlines keep their order.
    EXPECT_EQ(journal, (std::vector<std::string> {"early", "early2", "late"}));
}

TEST_F(EventLoopTest, VirtualReceiveWithTimeoutJumpsToTheNextTimedEvent)
{
    loop.PostAfter(250, [] {});
    Event* event = nullptr;
    EXPECT_EQ(loop.ReceiveNext(0.1, true, event), EventLoop::kTimedOut);  // 6 ticks: too short
    EXPECT_EQ(HostClock::Instance().TickCount(), 1006u);
    // One second would reach tick 1066, but the wait stops at the event's deadline.
    EXPECT_EQ(loop.ReceiveNext(1.0, true, event), EventLoop::kNoError);
    EXPECT_EQ(HostClock::Instance().TickCount(), 1015u);  // 250 ms = 15 ticks after posting
    loop.Release(event);
}

TEST_F(EventLoopTest, InjectedErrorsComeBeforeEvents)
{
    loop.Post([] {});
    loop.InjectReceiveError(-9876);
    Event* event = nullptr;
    EXPECT_EQ(loop.ReceiveNext(0, true, event), -9876);
    EXPECT_EQ(event, nullptr);
    // The error is used up by one receive, and the posted event is still in the queue behind it.
    EXPECT_EQ(loop.ReceiveNext(0, true, event), EventLoop::kNoError);
    loop.Release(event);
}

TEST(HostClock, RealModeCountsSixtiethsAndVirtualWraps)
{
    // A clock of its own, so the shared one keeps its mode.
    HostClock clock;
    EXPECT_FALSE(clock.IsVirtual());
    EXPECT_LT(clock.TickCount(), 60u);
    clock.UseVirtual(0xFFFFFFFEu);
    clock.Advance(3);
    // From 2^32 - 2, three ticks pass 2^32 - 1 and 0 and end at 1.
    EXPECT_EQ(clock.TickCount(), 1u);
    EXPECT_EQ(HostClock::TicksForMilliseconds(500), 30u);
    // One millisecond is 0.06 of a tick and is rounded up.
    EXPECT_EQ(HostClock::TicksForMilliseconds(1), 1u);  // never early
    EXPECT_EQ(HostClock::TicksForMilliseconds(0), 0u);
}

}  // namespace
