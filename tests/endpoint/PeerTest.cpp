/*
 * Exercises messaging between this process and a child process started by the test. startPeer
 * launches the child and waits for it to report its name; the test then sends, pings or pumps, and
 * reads the child's output lines to learn what arrived there. Some tests write message texts to a
 * raw stream instead, which lets them choose the exact bytes the receiver gets. Both processes run
 * at their own pace, so waits are loops with a limit.
 */
#include "EndpointFixture.h"
#include "EndpointPeer.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkThread.h"
#include "TressilTalkUtils.h"
#include "UtcClock.h"

#include <chrono>

namespace {

const unsigned long kAny = ~0UL;

class PeerTest : public EndpointTest {
protected:
    void SetUp() override
    {
        EndpointTest::SetUp();
        main = new TressilTalk("tester-1.0", new RecordingHandler(&mainSeen), true, nullptr);
    }

    void TearDown() override
    {
        vnos::UtcClock::clearVirtual();
        EndpointTest::TearDown();
    }

    // Starts TTPEER, which has to be the program's path as it is passed to execv. peerName is
    // empty if the child did not get ready, so tests that rely on the name check it first.
    std::unique_ptr<EndpointPeer> startPeer(const std::vector<std::string>& options, const char* name = "peer-1.0")
    {
        std::vector<std::string> arguments {TTPEER, "endpoint", name};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::unique_ptr<EndpointPeer> peer(new EndpointPeer(arguments));
        peerName = peer->waitReady();
        return peer;
    }

    // Pumps until the generic handler has seen count messages or the wait is over.
    void pumpUntil(std::size_t count, int waitMs = 5000)
    {
        // waited counts the sleeps and not the time spent in pump, so the real wait can be longer
        // than waitMs.
        for (int waited = 0; mainSeen.size() < count && waited < waitMs; waited += 10) {
            TressilTalk::pump(TressilTalk::kBoth, nullptr);
            VlObjects::Thread::sleep(10);
        }
    }

    // Returns the answer as text. A ping that gets no answer reads "Timeout", and an unknown key
    // "UNDEFINED".
    static std::string ping(const char* key, const char* body = "")
    {
        return str(TressilTalk::Thread::ping(SoString("peer-1.0"), SoString(key), 30, SoString(body)));
    }

    // Pings the peer's status until it is "BUSY" (or, with busy false, until it is not) or
    // the wait is over.
    static bool statusBecomes(bool busy, int waitMs = 5000)
    {
        // Measured on a real clock, because a ping may take a while itself. At least one ping is
        // made, even with a wait of 0.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while ((ping("STATUS") == "BUSY") != busy) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            VlObjects::Thread::sleep(10);
        }
        return true;
    }

    std::vector<Seen> mainSeen;
    TressilTalk* main = nullptr;
    std::string peerName;
};

// Records the "Error-Code" of each message it sees.
class CodeHandler : public RecordingHandler {
public:
    CodeHandler(std::vector<Seen>* log, std::vector<std::string>* codes, unsigned long serial)
        : RecordingHandler(log, "Error", serial), mCodes(codes)
    {
    }
    long handleMessage(int kind, Message& message, SoString* text) override
    {
        mCodes->push_back(str(message.getUserHeaderValue("Error-Code")));
        return RecordingHandler::handleMessage(kind, message, text);
    }

private:
    std::vector<std::string>* mCodes;
};

}  // namespace

TEST_F(PeerTest, ExchangeWithAnotherProcessGivesResultOrErrorAndEndsTheWait)
{
    // Without --code the peer's text comes back as a result, kind 3. With --code 7 it comes back
    // as an error, kind 4, and "Error-Code" holds "7".
    const struct {
        std::vector<std::string> options;
        std::string reply;  // kind and body the bound handlers see
        std::string code;
    } cases[] = {
        {{"--result", "42"}, "3 42", ""},
        {{"--code", "7", "--result", "no luck"}, "4 no luck", "7"},
    };
    for (const auto& c : cases) {
        // A new child for each row; the old one is killed at the end of the pass, so the name
        // peer-1.0 is free again.
        auto peer = startPeer(c.options);
        ASSERT_EQ(peerName, "peer-1.0");
        mainSeen.clear();
        Message message = request("peer-1.0", "compute()", "Received Result Error Timeout");
        message.mTimeout = 5;
        message.mSerialNumber = main->getContext()->getNextSerialNumber();
        std::vector<Seen> bound;
        std::vector<std::string> codes;
        // Two handlers share the serial but differ in type. The reply reaches the one that fits,
        // so bound gets one entry in either row.
        main->changeHandler(new RecordingHandler(&bound, "Result", message.mSerialNumber));
        main->changeHandler(new CodeHandler(&bound, &codes, message.mSerialNumber));
        // The wait pumps; it ends when "Processed" has taken the bound handlers.
        EXPECT_TRUE(main->send(message, false, 5, nullptr));
        // Both bound handlers are gone, including the one that was not called.
        EXPECT_EQ(main->findHandler(SoString(), message.mSerialNumber), nullptr);
        ASSERT_EQ(bound.size(), 1u);
        EXPECT_EQ(std::to_string(bound[0].kind) + " " + bound[0].body, c.reply);
        if (!c.code.empty()) {
            EXPECT_EQ(codes, std::vector<std::string> {c.code});
        }
        // The generic handler saw the acknowledgement and the closing notice.
        ASSERT_GE(mainSeen.size(), 1u);
        EXPECT_EQ(mainSeen[0].kind, TressilTalk::MsgHandler::kReceived);
        auto got = peer->readLine();
        // value_or turns a missing line into a failed comparison instead of an exception.
        EXPECT_EQ(got.value_or(""), "GOT 1 Vorlang compute()");
    }
}

TEST_F(PeerTest, KilledPeerLeavesTheSenderATimeout)
{
    auto peer = startPeer({});
    // A stalled peer does not pump, so it cannot answer before it is killed. Waiting for "STALLED"
    // makes sure the command has taken effect before the request goes out.
    peer->command("stall");
    ASSERT_TRUE(peer->waitForLine("STALLED"));
    Message message = request("peer-1.0", "compute()", "Result Timeout");
    message.mTimeout = 30;
    const long start = TressilTalkUtils::getTimeSeconds();
    // The send succeeds although nobody will handle the message: delivery does not depend on the
    // peer's pumping.
    EXPECT_TRUE(main->send(message, false, 0, nullptr));
    peer->kill();
    const std::uint64_t from1904 = 2082844800ULL;
    // The time-out of 30 seconds has passed at start + 32, so a single pump delivers the notice
    // without a real wait.
    vnos::UtcClock::setVirtual(vnos::UtcDateTime {static_cast<std::uint64_t>(start + 32) + from1904, 0});
    TressilTalk::pump(TressilTalk::kBoth, nullptr);
    ASSERT_EQ(mainSeen.size(), 1u);
    EXPECT_EQ(mainSeen[0].kind, TressilTalk::MsgHandler::kTimeout);
    EXPECT_EQ(mainSeen[0].type, "Timeout");
}

TEST_F(PeerTest, QueuedMessageLeavesWhenTheTargetsEndpointAppears)
{
    // The target runs (its thread answers) but its endpoint is not open yet.
    std::unique_ptr<BaseInterAppStream> thread = open("late-1.0#thread");
    Message first = request("late-1.0", "first()");
    // Here false means not delivered yet; outgoingMessagePending below tells this from a refusal,
    // which leaves nothing queued.
    EXPECT_FALSE(main->send(first, true, 0, nullptr));
    Message second = request("late-1.0", "second()");
    EXPECT_FALSE(main->send(second, true, 0, nullptr));
    EXPECT_TRUE(main->outgoingMessagePending());
    // Frees the name "late-1.0#thread" before the child starts and needs it for its own thread.
    thread.reset();
    auto peer = startPeer({}, "late-1.0");
    ASSERT_EQ(peerName, "late-1.0");
    // The background thread retries; both leave in their order.
    EXPECT_EQ(peer->readLine().value_or(""), "GOT 1 Vorlang first()");
    EXPECT_EQ(peer->readLine().value_or(""), "GOT 1 Vorlang second()");
    EXPECT_FALSE(main->outgoingMessagePending());
}

TEST_F(PeerTest, SecondProcessUnderOneNameGetsInstanceOne)
{
    auto peer = startPeer({});
    ASSERT_EQ(peerName, "peer-1.0");
    // The child already holds peer-1.0, so this endpoint gets an instance number in its name and
    // becomes peer_1-1.0.
    TressilTalk second("peer-1.0", nullptr, false, nullptr);
    EXPECT_EQ(str(second.getAppName()), "peer_1-1.0");
}

TEST_F(PeerTest, PingsAreAnsweredFromTheTableAndTheHandlers)
{
    auto peer = startPeer({});
    // More than a connection takes at once, each way: the answer carries the body back.
    const std::string large(1u << 20, 'x');
    // An unknown key is answered with "UNDEFINED", while an attempt to set a key that may not be
    // set goes unanswered and reads "Timeout".
    const struct {
        const char* key;
        const char* body;
        std::string answer;
    } cases[] = {
        {"ECHO_REQUEST", "", "ECHO_RESPONSE"},
        {"MAIN", "", "MAIN"},
        {"NOSUCHKEY", "", "UNDEFINED"},
        {"STATUS=BUSY", "", "Timeout"},  // only forwarding keys may be set
        {"ECHO_REQUEST", large.c_str(), "ECHO_RESPONSE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ping(c.key, c.body), c.answer) << c.key;
    // Either answer is right, depending on whether the ping arrives while the peer is pumping.
    const std::string status = ping("STATUS");
    EXPECT_TRUE(status == "IDLE" || status == "PUMPING") << status;
    // A host that stops pumping for more than ten average intervals is busy, until it
    // pumps again.
    peer->command("stall");
    ASSERT_TRUE(peer->waitForLine("STALLED"));
    // The status follows the stall with a delay, so it is polled and not read once.
    EXPECT_TRUE(statusBecomes(true));
    peer->command("pump");
    ASSERT_TRUE(peer->waitForLine("PUMPING"));
    EXPECT_TRUE(statusBecomes(false));
    const std::string diagnostics = ping("DIAGNOSTICS");
    EXPECT_EQ(diagnostics.find("TressilTalk Diagnostics\n"), 0u) << diagnostics;
    const std::string info = ping("INFO", "all");
    for (const char* section : {"/peer-1.0/context;", "/peer-1.0/thread;", "/messages;1;Messages;;"})
        EXPECT_NE(info.find(section), std::string::npos) << section << "\n" << info;
    // The log section is left out even though "all" was asked for.
    EXPECT_EQ(info.find("/log;1;Log;;"), std::string::npos);
}

TEST_F(PeerTest, ForwardingIsSwitchedByPing)
{
    auto peer = startPeer({});
    // Setting the key is answered with the new value, here the endpoint the records go to.
    EXPECT_EQ(ping("FWDMESSAGES=tester-1.0"), "tester-1.0");
    Message message = request("peer-1.0", "watched()");
    // The message asks for no replies, so what reaches main next is the forwarded record.
    main->send(message, false, 0, nullptr);
    pumpUntil(1);
    ASSERT_FALSE(mainSeen.empty());
    EXPECT_EQ(mainSeen[0].type, "Debug");
    // The forwarded record describes the message the peer processed.
    EXPECT_NE(mainSeen[0].body.find("Text;watched()"), std::string::npos) << mainSeen[0].body;
    // An empty value switches forwarding off. That gets no answer, so the next ping has to show
    // that the key is no longer set.
    EXPECT_EQ(ping("FWDMESSAGES="), "Timeout");
    EXPECT_EQ(ping("FWDMESSAGES"), "UNDEFINED");
}

TEST_F(PeerTest, MessageFailingItsDigestGetsOnlyTheRefusal)
{
    // The digest is both made and checked here, whatever the defaults are; TearDown puts the
    // earlier settings back.
    Message::setCreateDigest(true);
    Message::setAuthentication(true);
    std::unique_ptr<BaseInterAppStream> raw = open("raw-1.0");
    Message message = request("tester-1.0", "tampered()", "Received Error Processed");
    // No endpoint sends this message, so the sender is filled in by hand; the refusal is returned
    // to that name.
    message.mSender.assign("raw-1.0");
    // A fixed number, so that a handler can be bound to it below.
    message.mSerialNumber = 900;
    SoString text;
    ASSERT_TRUE(message.writeToString(text));
    std::string bytes = str(text);
    const std::size_t at = bytes.find("tampered()");
    ASSERT_NE(at, std::string::npos);
    // Changes one letter after the digest was made and keeps the length, so the text stays
    // readable and just the digest no longer fits.
    bytes[at] = 'T';
    ASSERT_TRUE(raw->send(SoString("tester-1.0"), SoString(bytes.data(), long(bytes.size()))));
    main->changeHandler(new RecordingHandler(&mainSeen, "Vorlang", 900));
    // pump returns true once it has processed something; until then there are up to 100 tries, 10
    // ms apart.
    for (int i = 0; i < 100 && !TressilTalk::pump(TressilTalk::kIncoming, nullptr); ++i)
        VlObjects::Thread::sleep(10);
    // Asking for two replies keeps collect waiting the full 500 ms, so a second reply would be
    // noticed.
    auto replies = collect(*raw, 2, 500);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(str(replies[0]->mType), "Error");
    EXPECT_EQ(str(replies[0]->mBody), "ERROR: MESSAGE REJECTED");
    EXPECT_EQ(str(replies[0]->getUserHeaderValue("Error-Code")), "53");
    EXPECT_TRUE(mainSeen.empty());
    // The handler bound to 900 was neither called nor removed, so the refused message has not
    // touched the exchange.
    EXPECT_NE(main->findHandler(SoString(), 900), nullptr);
}

TEST_F(PeerTest, PingFailingItsDigestIsNotAnswered)
{
    auto peer = startPeer({});
    std::unique_ptr<BaseInterAppStream> raw = open("raw-1.0");
    // The unchanged ping goes first and shows that the route works, so silence after the changed
    // one comes from the digest.
    for (const bool tamper : {false, true}) {
        Message ping;
        ping.mTarget.assign("peer-1.0#thread");
        ping.mSender.assign("raw-1.0");
        ping.mType.assign("ping");
        ping.setHeader("ECHO_REQUEST", "ECHO_REQUEST");
        ping.mBody.assign("probe");
        SoString text;
        ASSERT_TRUE(ping.writeToString(text));
        std::string bytes = str(text);
        if (tamper)
            bytes[bytes.find("probe")] = 'P';
        ASSERT_TRUE(raw->send(SoString("peer-1.0#thread"), SoString(bytes.data(), long(bytes.size()))));
        // An expected silence costs the whole wait, so it is kept to 500 ms; a real answer ends
        // the wait early and may take up to 3000.
        auto answers = collect(*raw, 1, tamper ? 500 : 3000);
        ASSERT_EQ(answers.size(), tamper ? 0u : 1u) << tamper;
        if (!tamper) {
            EXPECT_EQ(str(answers[0]->getUserHeaderValue("ECHO_REQUEST")), "ECHO_RESPONSE");
        }
    }
}

// A text of very many headers holds the endpoint no longer than its digest: over the limit it
// is refused whole, below it a forged one is refused before any header is stored.
TEST_F(PeerTest, MessagesOfVeryManyHeadersAreRefusedAtOnce)
{
    Message::setAuthentication(true);
    std::unique_ptr<BaseInterAppStream> raw = open("raw-1.0");
    main->changeHandler(new RecordingHandler(&mainSeen, "Vorlang", 900));
    // The first text is signed, so its header count alone gets it refused, being one over the
    // limit. The second has no digest and is refused for that.
    const struct {
        long count;
        bool sign;
        const char* refusal;
    } cases[] = {
        {TressilTalkData::kMaxHeaderCount + 1, true, "ERROR: TOO MANY HEADERS"},
        {50000, false, "ERROR: MESSAGE REJECTED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        Message message = request("tester-1.0", "many()", "Received Error Processed");
        message.mSender.assign("raw-1.0");
        message.mSerialNumber = 900;
        // This list has to be complete before headers is filled: the entries point into these
        // strings, and a growing vector would move them and leave the pointers dangling.
        std::vector<std::string> names;
        for (long i = 0; i < c.count; ++i)
            names.push_back("H" + std::to_string(i));
        std::vector<Message::HeaderText> headers;
        for (const std::string& name : names)
            headers.push_back({name.data(), long(name.size()), "v", 1});
        message.setHeaders(headers.data(), long(headers.size()));
        // Decides whether the writeToString below signs the text; it is switched on again right
        // after.
        Message::setCreateDigest(c.sign);
        SoString text;
        ASSERT_TRUE(message.writeToString(text));
        // The refusal itself is signed, or its headers would not be read here.
        Message::setCreateDigest(true);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(raw->send(SoString("tester-1.0"), text));
        std::vector<std::unique_ptr<Message>> replies;
        // The refusal is sent while the endpoint pumps, so pumping and short reads take turns. If
        // it takes longer than five seconds, the loop ends with no replies and the test fails.
        while (replies.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            TressilTalk::pump(TressilTalk::kIncoming, nullptr);
            replies = collect(*raw, 1, 10);
        }
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(str(replies[0]->mType), "Error");
        EXPECT_EQ(str(replies[0]->mBody), c.refusal);
        // Both refusals carry code 53, so the body is what tells them apart.
        EXPECT_EQ(str(replies[0]->getUserHeaderValue("Error-Code")), "53");
        // No acknowledgement went before the refusal, and no handler saw the message.
        EXPECT_TRUE(collect(*raw, 1, 200).empty());
        EXPECT_TRUE(mainSeen.empty());
    }
}
