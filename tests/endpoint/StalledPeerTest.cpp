#include "EndpointFixture.h"
#include "EndpointPeer.h"
#include "TressilTalkClock.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkThread.h"
#include "TressilTalkUtils.h"
#include "UtcClock.h"

#include <chrono>
#include <functional>

namespace {

const char* const kOwnName = "tester-1.0";
const char* const kStalled = "stalled-1.0";
const char* const kHealthy = "peer-1.0";
const int kRequests = 3;
// Far below the send time-out of 10 s, which each reply to the stalled peer used to wait out.
const double kAnswerBoundSeconds = 2.0;
// More than a connection holds while its receiver does not read.
const std::size_t kLargeResult = 1u << 20;
const int kMaxFillers = 500;
const double kFillerSendSeconds = 0.05;
// How long a message may wait in the outgoing queue from its first queueing.
const long kQueueLifeSeconds = 600;
const std::uint64_t kSecondsFrom1904To1970 = 2082844800ULL;

// Answers every request with its body followed by padding.
class EchoHandler : public TressilTalk::MsgHandler {
public:
    explicit EchoHandler(std::size_t padding) : mPadding(padding, 'x') {}
    long handleMessage(int kind, Message& message, SoString* result) override
    {
        if (kind == kRequest && result != nullptr) {
            const std::string text = str(message.mBody) + mPadding;
            result->assign(text.data(), long(text.size()));
        }
        return 0;
    }

private:
    std::string mPadding;
};

class StalledPeerTest : public EndpointTest {
protected:
    void SetUp() override
    {
        EndpointTest::SetUp();
        main = new TressilTalk(kOwnName, nullptr, true, nullptr);
    }

    void TearDown() override
    {
        vnos::UtcClock::clearVirtual();
        fillers.clear();
        EndpointTest::TearDown();
    }

    void setHandler(TressilTalk::MsgHandler* handler) { delete main->changeHandler(handler); }

    static std::unique_ptr<EndpointPeer> startPeer(const char* name)
    {
        std::unique_ptr<EndpointPeer> peer(new EndpointPeer({TTPEER, "endpoint", name}));
        EXPECT_EQ(peer->waitReady(), name);
        return peer;
    }

    // Fills the queue of waiting senders of one of the stalled peer's ports with connections of
    // streams of their own, until one is not let in.
    void fillBacklog(const char* port = kStalled)
    {
        Message ignored;
        ignored.mTarget.assign(port);
        ignored.mSender.assign("filler-1.0");
        ignored.mType.assign("Ignore");
        SoString text;
        ASSERT_TRUE(ignored.writeToString(text));
        const double sendSeconds = TressilTalkData::WaitTimes::sendTimeoutSeconds();
        TressilTalkData::WaitTimes::setSendTimeoutSeconds(kFillerSendSeconds);
        bool full = false;
        while (!full && fillers.size() < std::size_t(kMaxFillers)) {
            fillers.push_back(open(("filler" + std::to_string(fillers.size()) + "-1.0").c_str()));
            full = !fillers.back()->send(SoString(port), text);
        }
        TressilTalkData::WaitTimes::setSendTimeoutSeconds(sendSeconds);
        ASSERT_TRUE(full);
    }

    // Requests to the main endpoint that name the stalled peer as their sender, as any signed
    // message can; their bodies are 1, 2, ...
    static void postRequestsFromStalled(int count)
    {
        auto raw = open("raw-1.0");
        for (int i = 1; i <= count; ++i) {
            Message message = request(kOwnName, std::to_string(i).c_str(), "Received Result Processed");
            message.mSender.assign(kStalled);
            message.mSerialNumber = 900 + i;
            SoString text;
            ASSERT_TRUE(message.writeToString(text));
            ASSERT_TRUE(raw->send(SoString(kOwnName), text));
        }
    }

    // Seconds until a request to the healthy peer has had its result handled; the send pumps
    // meanwhile, so the requests from the stalled peer are answered too.
    double secondsToHealthyAnswer()
    {
        Message message = request(kHealthy, "compute()", "Result");
        message.mSerialNumber = main->getContext()->getNextSerialNumber();
        std::vector<Seen> results;
        main->changeHandler(new RecordingHandler(&results, "Result", message.mSerialNumber));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(main->send(message, false, 30, nullptr));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(results.size(), 1u);
        return took.count();
    }

    static bool pumpUntil(const std::function<bool()>& done, int waitMs = 5000)
    {
        for (int waited = 0; !done() && waited < waitMs; waited += 10) {
            TressilTalk::pump(TressilTalk::kBoth, nullptr);
            TressilTalkUtils::sleep(10);
        }
        return done();
    }

    TressilTalk* main = nullptr;
    std::vector<std::unique_ptr<BaseInterAppStream>> fillers;
};

}  // namespace

TEST_F(StalledPeerTest, RepliesToAPeerThatDoesNotReadWaitInTheQueueWhileOthersAreServed)
{
    const struct {
        const char* stall;
        std::size_t resultPadding;
        bool fullBacklog;
    } cases[] = {
        {"its connection is full", kLargeResult, false},
        {"its queue of waiting senders is full", 0, true},
    };
    auto healthy = startPeer(kHealthy);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stall);
        setHandler(new EchoHandler(c.resultPadding));
        auto stalled = startPeer(kStalled);
        ASSERT_TRUE(stalled->pause());
        if (c.fullBacklog)
            fillBacklog();
        postRequestsFromStalled(kRequests);
        EXPECT_LT(secondsToHealthyAnswer(), kAnswerBoundSeconds);
        EXPECT_TRUE(main->outgoingMessagePending());

        stalled->resume();
        // Each result and its closing notice in the order they were sent; the
        // acknowledgements left as each request was read.
        std::vector<std::string> closing;
        int acknowledgements = 0;
        for (int line = 0; line < 3 * kRequests; ++line) {
            const auto got = stalled->readLine();
            ASSERT_TRUE(got) << "after " << line << " lines";
            if (got->compare(0, 6, "GOT 2 ") == 0)
                ++acknowledgements;
            else
                closing.push_back(got->substr(0, got->find('x')));
        }
        EXPECT_EQ(acknowledgements, kRequests);
        std::vector<std::string> expected;
        for (int i = 1; i <= kRequests; ++i) {
            expected.push_back("GOT 3 Vorlang " + std::to_string(i));
            expected.push_back("GOT 0 Processed ");
        }
        EXPECT_EQ(closing, expected);
        EXPECT_TRUE(pumpUntil([this] { return !main->outgoingMessagePending(); }));
        fillers.clear();
    }
}

TEST_F(StalledPeerTest, MessagesQueuedForAPeerThatDoesNotReadEndWithTheirLifeTime)
{
    std::vector<Seen> seen;
    setHandler(new RecordingHandler(&seen));
    auto stalled = startPeer(kStalled);
    ASSERT_TRUE(stalled->pause());
    fillBacklog();
    // Replies that ask for no notice, and a request of our own that asks for one from the
    // queue alone (no detector of its own).
    postRequestsFromStalled(1);
    Message own = request(kStalled, "own()", "Timeout");
    own.setHeader("TIMEOUT_DETECTOR", "TARGET");
    EXPECT_FALSE(main->send(own, false, 0, nullptr));
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
    EXPECT_TRUE(main->outgoingMessagePending());

    const long lifeEnds = TressilTalkUtils::getTimeSeconds() + kQueueLifeSeconds;
    vnos::UtcClock::setVirtual(vnos::UtcDateTime {std::uint64_t(lifeEnds) + kSecondsFrom1904To1970, 0});
    std::vector<unsigned long> timeouts;
    const auto expired = [&] {
        timeouts.clear();
        for (const Seen& message : seen)
            if (message.kind == TressilTalk::MsgHandler::kTimeout)
                timeouts.push_back(message.serial);
        return !main->outgoingMessagePending() && !timeouts.empty();
    };
    EXPECT_TRUE(pumpUntil(expired));
    EXPECT_EQ(timeouts, std::vector<unsigned long> {own.mSerialNumber});

    // None of the expired messages reaches the peer once it reads again.
    stalled->resume();
    Message marker = request(kStalled, "marker()");
    main->send(marker, false, 0, nullptr);
    EXPECT_EQ(stalled->readLine().value_or(""), "GOT 1 Vorlang marker()");
}

TEST_F(StalledPeerTest, PingAnswersToAPeerThatDoesNotReadDoNotHoldUpOthers)
{
    auto stalled = startPeer(kStalled);
    ASSERT_TRUE(stalled->pause());
    fillBacklog();
    const SoString ownThread("tester-1.0#thread");
    auto raw = open("raw-1.0");
    for (const char* sender : {kStalled, "raw-1.0"}) {
        Message ping;
        ping.mTarget = ownThread;
        ping.mSender.assign(sender);
        ping.mType.assign("ping");
        ping.setHeader("ECHO_REQUEST", "ECHO_REQUEST");
        SoString text;
        ASSERT_TRUE(ping.writeToString(text));
        ASSERT_TRUE(raw->send(ownThread, text));
    }
    const auto start = std::chrono::steady_clock::now();
    const auto answers = collect(*raw, 1, int(1000 * kAnswerBoundSeconds));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(str(answers[0]->getUserHeaderValue("ECHO_REQUEST")), "ECHO_RESPONSE");
    EXPECT_LT(took.count(), kAnswerBoundSeconds);
}

TEST_F(StalledPeerTest, QueriesOfAPeerThatDoesNotReadTakeNoLongerThanTheirOwnWait)
{
    auto stalled = startPeer(kStalled);
    ASSERT_TRUE(stalled->pause());
    fillBacklog("stalled-1.0#thread");
    fillBacklog();
    const auto seconds = [](const std::function<void()>& query) {
        const auto start = std::chrono::steady_clock::now();
        query();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // A ping waits for its answer as long as it was told (two ping seconds here), not for the
    // target to take the ping.
    std::string status;
    EXPECT_LT(seconds([&] {
        status = str(TressilTalk::Thread::ping(SoString(kStalled), SoString("STATUS"), 2, SoString()));
    }),
        kAnswerBoundSeconds);
    EXPECT_EQ(status, "UNDEFINED");
    // A probe that the target cannot take now is not accepted.
    bool running = true;
    EXPECT_LT(seconds([&] { running = TressilTalk::Specifier(kStalled, false).isRunning(); }), kAnswerBoundSeconds);
    EXPECT_FALSE(running);
}
