/*
 * Pings targets through TressilTalkUtils::ping and checks both the returned word and the answered
 * value. Whether a target counts as installed or registered comes from a fake set of services,
 * while targets that run are real peer processes. A peer must have reported its name before it is
 * pinged. The length of a ping's second is a shared setting: short where a timeout is expected or
 * no answer is awaited, long where an answer has to end the wait.
 */
#include "PeerProcess.h"
#include "TransportFixture.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessagingServices.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkUtils.h"

#include <chrono>
#include <set>
#include <vector>

using VlObjects::SoString;
using Message = VlObjects::TressilTalk::Message;

namespace {

// The registry and observers as the ping client sees them.
class FakeServices : public TressilTalkUtils::MessagingServices {
public:
    // Registers itself for its lifetime, so the fixture's member is in place before each test body
    // runs.
    FakeServices() { set(this); }
    ~FakeServices() override { set(nullptr); }

    long getNumberOfRegisteredApplications() override { return long(registered.size()); }
    SoString getApplicationSpecifier(long index) override { return SoString(registered[std::size_t(index)].c_str()); }
    // Looks up the specifier's text exactly as it is handed over; any lowering or dropping of a
    // suffix has to happen before this call.
    bool isInstalled(const VlObjects::TressilTalk::Specifier& specifier) override
    {
        return installed.count(specifier.text()) > 0;
    }
    bool callObserver(const SoString&, Message&, long&) override { return false; }

    std::vector<std::string> registered;
    std::set<std::string> installed;
};

class PingTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        // A ping's second lasts 20 ms here.
        TressilTalkData::WaitTimes::setPingSecondMilliseconds(20);
    }

    // Fixes the serial number at 42, which the zero-timeout test finds again in the message sent.
    // Null for answered or body leaves that argument out.
    std::string ping(const std::string& target, const std::string& key, long timeoutSeconds, int* answered = nullptr,
        const SoString* body = nullptr)
    {
        return str(TressilTalkUtils::ping(so(target), true, so(key), 42, timeoutSeconds, body, answered));
    }

    FakeServices services;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST_F(PingTest, UnreachedTargetsAnswerWhy)
{
    services.installed = {"app-1.0"};
    struct Case {
        const char* target;
        const char* key;
        const char* answer;
        int answered;
    } const cases[] = {
        {"app-1.0", "STATUS", "ISNOTRUNNING", 0},
        {"APP-1.0#thread", "STATUS", "ISNOTRUNNING", 0},  // lowered, suffix dropped
        {"other-1.0", "STATUS", "ISNOTINSTALLED", 0},
        {"", "STATUS", "INVALIDSPEC", 1},
        {"app-1.0", "STA\nTUS", "MSGTOSTRINGERROR", 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, a value no case expects, so a ping that leaves it untouched is noticed.
        int answered = -1;
        EXPECT_EQ(ping(c.target, c.key, 1, &answered), c.answer) << c.target;
        EXPECT_EQ(answered, c.answered) << c.target;
    }
}

// With no time to wait, a message that was handed over gives NOERROR and counts as answered. The
// block the peer reports is then parsed to check what was sent: the target has gained the #thread
// suffix that the caller left out.
TEST_F(PingTest, ZeroTimeoutSendsAndAnswersAtOnce)
{
    PeerProcess peer({"serve", "app_2-1.0-en_us#thread"});
    ASSERT_EQ(peer.waitReady(), "app_2-1.0-en_us#thread");
    int answered = 0;
    const SoString body("question");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ping("app_2-1.0-en_us", "STATUS", 0, &answered, &body), "NOERROR");
    EXPECT_LT(secondsSince(start), 1.0);
    EXPECT_EQ(answered, 1);

    auto text = peer.readBlock();
    ASSERT_TRUE(text);
    Message sent;
    sent.readFromString(text->c_str());
    EXPECT_EQ(str(sent.mType), "ping");
    EXPECT_EQ(str(sent.mTarget), "app_2-1.0-en_us#thread");
    EXPECT_EQ(str(sent.mSender), "interappstream-1.0");
    EXPECT_EQ(str(sent.getUserHeaderValue("ECHO_REQUEST")), "STATUS");
    EXPECT_EQ(sent.mSerialNumber, 42u);
    EXPECT_EQ(str(sent.mBody), "question");
}

TEST_F(PingTest, StoppedPeerTimesOut)
{
    PeerProcess peer({"serve", "app-1.0#thread", "--answer", "IDLE"});
    ASSERT_EQ(peer.waitReady(), "app-1.0#thread");
    // A stopped process keeps its name and sockets, so the ping is still delivered and ends in
    // Timeout, not in ISNOTRUNNING.
    peer.pause();
    int answered = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ping("app-1.0", "STATUS", 5, &answered), "Timeout");
    // Five ping seconds of 20 ms make 100 ms; the bound of 90 ms leaves a little room.
    EXPECT_GE(secondsSince(start), 0.09);
    EXPECT_EQ(answered, 1);
    peer.resume();
}

// Three messages compete in each case: a stale one already waiting, a decoy from another endpoint
// and the real answer. SEE BODY makes the ping return the answer's body instead of the header
// word.
TEST_F(PingTest, TakesOnlyTheAnswerOfThePingedEndpoint)
{
    struct Case {
        const char* answer;
        const char* body;
        const char* expected;
    } const cases[] = {
        {"IDLE", "", "IDLE"},
        {"SEE BODY", "the answer\nin the body", "the answer\nin the body"},
    };
    for (const auto& c : cases) {
        // Every answer goes after a decoy from another endpoint, and an answer to an earlier
        // ping is waiting already.
        PeerProcess peer(
            {"serve", "app-1.0#thread", "--answer", c.answer, "--body", c.body, "--decoy", "else-1.0#thread"});
        ASSERT_EQ(peer.waitReady(), "app-1.0#thread");
        // The stale answer needs the ping stream's name as its target, so the stream must exist
        // before the ping.
        ASSERT_NE(InterAppStream::get(), nullptr);
        Message stale;
        stale.mTarget = InterAppStream::get()->getName();
        // Claims to come from the pinged endpoint, so the sender's name alone cannot tell it from
        // the real answer. It is posted through an unrelated stream.
        stale.mSender.assign("app-1.0#thread");
        stale.mType.assign("ping");
        stale.setHeader("ECHO_REQUEST", "STALE");
        SoString text;
        ASSERT_TRUE(stale.writeToString(text));
        ASSERT_TRUE(open("late")->send(stale.mTarget, text));

        // The ping waits longer than these tests take, so the answer is what ends it.
        TressilTalkData::WaitTimes::setPingSecondMilliseconds(1000);
        EXPECT_EQ(ping("app-1.0", "STATUS", 5), c.expected) << c.answer;
        TressilTalkData::WaitTimes::setPingSecondMilliseconds(20);
    }
}

TEST_F(PingTest, AllRunningAppsPingsEveryRegisteredApplication)
{
    PeerProcess peer({"serve", "app-1.0#thread", "--answer", "PUMPING"});
    ASSERT_EQ(peer.waitReady(), "app-1.0#thread");
    services.installed = {"gone-1.0", "app-1.0"};
    services.registered = {"gone-1.0", "other-1.0", "app-1.0"};
    TressilTalkData::WaitTimes::setPingSecondMilliseconds(1000);
    int answered = 0;
    EXPECT_EQ(ping("allRunningApps", "STATUS", 5, &answered), "PUMPING") << "the last target's answer";
    EXPECT_EQ(answered, 1);

    services.registered = {"app-1.0", "gone-1.0"};
    EXPECT_EQ(ping("allRunningApps", "STATUS", 5, &answered), "ISNOTRUNNING");
    EXPECT_EQ(answered, 1);
}
