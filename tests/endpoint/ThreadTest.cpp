/*
 * Tests the messaging thread's key table, the life of queued messages and the reporting of
 * handlers that throw. The fixture creates a main endpoint whose handler records into mainSeen,
 * then takes the main thread object and the current time. Tests about time move a virtual clock to
 * offsets from that start, so minutes pass without sleeping and limits can be checked on both
 * sides. The last test leaves the clock alone and follows an exception from a throwing handler to
 * an observer registered for forwarded errors.
 */
#include "EndpointFixture.h"
#include "TressilTalkClock.h"
#include "TressilTalkThread.h"
#include "UtcClock.h"

#include <mutex>
#include <stdexcept>

namespace {

using VlObjects::TressilTalkThread;

// Seconds between the starts of 1904 and 1970: 66 years with 17 leap days are 24107 days of 86400
// seconds. The virtual clock counts from 1904, the tests from 1970.
const std::uint64_t kFrom1904 = 2082844800ULL;

// Stands the messaging clock at seconds plus milliseconds since 1970.
void setClock(long seconds, long milliseconds = 0)
{
    // The fraction is in 1/65536 s and is rounded up, so that truncating it back to milliseconds
    // gives the same number: 100 ms becomes 6554, while 6553 would read as 99. Milliseconds must
    // stay below 1000, since 1000 gives 65536, which wraps to 0 without carrying into the seconds.
    const std::uint16_t fraction = static_cast<std::uint16_t>((milliseconds * 65536 + 999) / 1000);
    vnos::UtcClock::setVirtual(vnos::UtcDateTime {static_cast<std::uint64_t>(seconds) + kFrom1904, fraction});
}

class ThreadTest : public EndpointTest {
protected:
    void SetUp() override
    {
        EndpointTest::SetUp();
        main = new TressilTalk("tester-1.0", new RecordingHandler(&mainSeen), true, nullptr);
        thread = TressilTalkThread::getMainThread();
        // Taken before a test sets the virtual clock, so the offsets start from the time at which
        // the endpoint was created.
        start = TressilTalkUtils::getTimeSeconds();
    }
    void TearDown() override
    {
        // The virtual clock is global, so it is cleared before the base class tears down;
        // otherwise the frozen time would also reach the next test's start.
        vnos::UtcClock::clearVirtual();
        EndpointTest::TearDown();
    }

    TressilTalk* main = nullptr;
    TressilTalkThread* thread = nullptr;
    std::vector<Seen> mainSeen;
    long start = 0;
};

std::string line(const std::string& text, const char* path)
{
    const std::size_t at = text.find(path);
    // If no newline follows, find gives npos and the length is still larger than what is left, so
    // substr returns the rest of the text.
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

}  // namespace

TEST_F(ThreadTest, PumpAverageIgnoresStallsAndStatusTurnsBusy)
{
    const SoString status("STATUS");
    setClock(start, 0);
    thread->setKeyValuePair(status, SoString("PUMPING"));
    setClock(start, 100);
    thread->setKeyValuePair(status, SoString("PUMPING"));  // average 100 ms
    setClock(start, 150);
    thread->setKeyValuePair(status, SoString("PUMPING"));  // (50 + 100) / 2
    // This gap is 2000 ms. Averaged in, it would give (2000 + 75) / 2, about 1037 ms, instead of
    // the 75 ms expected below.
    setClock(start + 2, 150);
    thread->setKeyValuePair(status, SoString("PUMPING"));  // a stall: not averaged
    SoString out;
    thread->appendDiagnostics(out, SoString(""));
    EXPECT_EQ(line(str(out), "/thread/avgpump"), "/thread/avgpump;0;Avg. pump interval;75ms;");
    thread->setKeyValuePair(status, SoString("IDLE"));
    // IDLE was stored at 2.150 s. After 750 ms it still reads IDLE; after 850 ms the same entry
    // reads BUSY, although nothing new was stored.
    setClock(start + 2, 900);
    EXPECT_EQ(str(thread->getValueForKey(status)), "IDLE");
    EXPECT_TRUE(thread->isIdle());
    setClock(start + 3, 0);
    EXPECT_EQ(str(thread->getValueForKey(status)), "BUSY");
    EXPECT_FALSE(thread->isIdle());
}

TEST_F(ThreadTest, TableEntriesValuesAndExpiry)
{
    // Storing an empty value under an unknown key succeeds but creates no entry, so there is
    // nothing for setTimeout to act on.
    EXPECT_TRUE(thread->setKeyValuePair(SoString("NEW"), SoString()));
    EXPECT_EQ(thread->locateKey(SoString("NEW")), -1);
    EXPECT_FALSE(thread->setTimeout(SoString("NEW"), 5));
    const SoString key("LAUNCHPARAMS:other-1.0");
    setClock(start);
    thread->setKeyValuePair(key, SoString("-specifier other-1.0"));
    thread->setTimeout(key, 300);
    setClock(start + 299);
    thread->removeExpiredPingData();
    EXPECT_EQ(str(thread->getValueForKey(key)), "-specifier other-1.0");
    // The limit is inclusive: an entry given 300 seconds survives the sweep at 299 and is gone in
    // the one at 300.
    setClock(start + 300);
    thread->removeExpiredPingData();
    EXPECT_EQ(thread->locateKey(key), -1);
    EXPECT_FALSE(thread->setKeyValuePair(SoString(), SoString("x")));
}

TEST_F(ThreadTest, UnreachableQueuedMessageExpiresSixHundredSecondsAfterItWasFirstQueued)
{
    // The target runs (its thread's port is served) but its endpoint is never there.
    std::unique_ptr<BaseInterAppStream> running = open("far-1.0#thread");
    setClock(start);
    Message message = request("far-1.0", "x()", "Timeout");
    message.setHeader("TIMEOUT_DETECTOR", "TARGET");
    // False here means not delivered yet, not dropped: the message stays queued, as the next
    // assertion shows.
    EXPECT_FALSE(main->send(message, true, 0, nullptr));
    ASSERT_TRUE(main->outgoingMessagePending());
    // Every failed retry renews its life in the queue, up to the limit.
    for (long at : {10L, 400L, 599L}) {
        setClock(start + at);
        main->processOutgoingMessage();
        // Pumping incoming messages lets a notice sent too early reach mainSeen, where the check
        // below would catch it.
        TressilTalk::pump(TressilTalk::kIncoming, nullptr);
        EXPECT_TRUE(main->outgoingMessagePending()) << at;
        EXPECT_TRUE(mainSeen.empty()) << at;
    }
    // Counted from the first queueing: the retry at 599 does not carry the message past 600.
    // Exactly one Timeout notice must come of it.
    setClock(start + 600);
    main->processOutgoingMessage();
    main->processOutgoingMessage();
    TressilTalk::pump(TressilTalk::kIncoming, nullptr);
    EXPECT_FALSE(main->outgoingMessagePending());
    ASSERT_EQ(mainSeen.size(), 1u);
    EXPECT_EQ(mainSeen[0].kind, TressilTalk::MsgHandler::kTimeout);
}

namespace {

// Throws from every call.
class ThrowingHandler : public TressilTalk::MsgHandler {
public:
    explicit ThrowingHandler(const char* type) : mType(type) {}
    long handleMessage(int, Message&, SoString*) override { throw std::runtime_error("broken handler"); }
    SoString getMsgType() const override { return SoString(mType); }

private:
    // Only the pointer is kept, so the string must outlive the handler; the tests pass literals.
    const char* mType;
};

// The observer of forwarded errors: how often it was called and the last record's body.
class ErrorObserver : public TressilTalk::MsgHandler {
public:
    long handleMessage(int, Message& record, SoString*) override
    {
        // Count and body change under one lock, and the readers return copies made under it, so a
        // call on another thread cannot be seen half done.
        std::lock_guard<std::mutex> guard(mMutex);
        ++mCalls;
        mBody = str(record.mBody);
        return 0;
    }
    SoString getMsgType() const override { return SoString("FWDERRORS"); }
    int calls()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mCalls;
    }
    std::string body()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mBody;
    }

private:
    std::mutex mMutex;
    int mCalls = 0;
    std::string mBody;
};

}  // namespace

TEST_F(ThreadTest, HandlerThatThrowsIsReportedToTheErrorObserver)
{
    auto* observer = new ErrorObserver;
    // changeHandler hands back the handler it replaced, and the caller deletes it. The observer is
    // still read at the end of the test, so it relies on the later change for "Vorlang" not
    // displacing it.
    delete main->changeHandler(observer);

    // The background cycle's idle handler.
    ASSERT_TRUE(thread->setHandler(SoString("Idle"), new ThrowingHandler("Idle")));
    ASSERT_TRUE(thread->isIdle());
    thread->runLocked();
    EXPECT_GE(observer->calls(), 1);
    EXPECT_NE(observer->body().find("handler threw: broken handler"), std::string::npos) << observer->body();
    // Removed before the count is read again, so that a further idle call cannot pass for the
    // report of the request handler.
    ASSERT_TRUE(thread->setHandler(SoString("Idle"), nullptr));

    // A request handler of a dispatch: the sender asked for no Error reply, yet it is reported.
    const int before = observer->calls();
    delete main->changeHandler(new ThrowingHandler("Vorlang"));
    Message message = request("tester-1.0", "x");
    main->send(message, false, 0, nullptr);
    // Stops as soon as a report arrives; the bound of 100 rounds makes a missing report fail the
    // test instead of hanging it.
    for (int i = 0; i < 100 && observer->calls() == before; ++i)
        TressilTalk::pump(TressilTalk::kBoth, nullptr);
    EXPECT_GT(observer->calls(), before);
    EXPECT_NE(observer->body().find("handler threw: broken handler"), std::string::npos) << observer->body();
}
