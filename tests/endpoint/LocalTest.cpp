/*
 * Exercises messaging between endpoints of one process, mostly main and peer. A test sends from
 * one endpoint, empties the other's queue with dispatchAll, then empties the sender's queue to
 * collect the replies, so the order of these calls decides what has been seen. Recording handlers
 * append to vectors, which the checks compare by type, kind and body. Time-outs are reached by
 * setting the clock and not by waiting.
 */
#include "EndpointFixture.h"
#include "TressilTalkClock.h"
#include "TressilTalkThread.h"
#include "UtcClock.h"

#include <algorithm>

namespace {

// Stands for no particular serial: a handler made with it is generic, and processIncomingMessage
// called with it takes whatever is queued.
const unsigned long kAny = ~0UL;

// main starts with a generic recording handler and peer with none, so a test that wants the peer
// to answer installs a handler first.
class LocalTest : public EndpointTest {
protected:
    void SetUp() override
    {
        EndpointTest::SetUp();
        main = new TressilTalk("tester-1.0", new RecordingHandler(&mainSeen), true, nullptr);
        peer = new TressilTalk("tester-1.0#peer", nullptr, false, nullptr);
    }

    void TearDown() override
    {
        // The virtual clock is shared by the whole process; left standing, it would reach into the
        // shut-down and later tests.
        vnos::UtcClock::clearVirtual();
        EndpointTest::TearDown();
    }

    // Stands the messaging clock at seconds since 1970.
    static void setClock(long seconds)
    {
        // The clock counts from 1904, so the seconds between the two epochs are added: 1 becomes
        // 2082844801.
        const std::uint64_t from1904 = 2082844800ULL;
        vnos::UtcClock::setVirtual(vnos::UtcDateTime {static_cast<std::uint64_t>(seconds) + from1904, 0});
    }

    // Dispatches everything queued on endpoint.
    static int dispatchAll(TressilTalk& endpoint)
    {
        int count = 0;
        // Stops at the first call that finds nothing to do, so messages queued on this endpoint
        // while the loop runs are dispatched and counted too.
        while (endpoint.processIncomingMessage(kAny, true))
            ++count;
        return count;
    }

    std::vector<Seen> mainSeen;
    std::vector<Seen> peerSeen;
    TressilTalk* main = nullptr;
    TressilTalk* peer = nullptr;
};

// Joins type and kind, for example "Vorlang:2", so that a whole sequence can be checked in one
// comparison.
std::vector<std::string> typesOf(const std::vector<Seen>& seen)
{
    std::vector<std::string> types;
    for (const Seen& each : seen)
        types.push_back(each.type + ":" + std::to_string(each.kind));
    return types;
}

}  // namespace

TEST_F(LocalTest, HandOverWithEveryReplyAndBoundHandlerUsedOnce)
{
    peer->changeHandler(new RecordingHandler(&peerSeen, "Vorlang", kAny, 0, "forty-two"));
    Message message = request("tester-1.0#peer", "answer()", "Received Result Error");
    // The serial is drawn before the send because the bound handler has to carry it before a reply
    // can be dispatched.
    message.mSerialNumber = main->getContext()->getNextSerialNumber();
    std::vector<Seen> boundSeen;
    main->changeHandler(new RecordingHandler(&boundSeen, "Result", message.mSerialNumber));
    // The false and the 0 mean no launching and no waiting, so the reply is handled when the test
    // dispatches it.
    ASSERT_TRUE(main->send(message, false, 0, nullptr));
    // A handler bound to the serial makes the send ask for "Processed" as well.
    EXPECT_EQ(str(message.mResponseRequest), "Received Result Error Processed");
    // The acknowledgement of a local hand-over is already waiting at the sender.
    EXPECT_TRUE(main->incomingMessagePending());
    EXPECT_EQ(dispatchAll(*peer), 1);
    ASSERT_EQ(peerSeen.size(), 1u);
    EXPECT_EQ(peerSeen[0].kind, TressilTalk::MsgHandler::kRequest);
    EXPECT_EQ(peerSeen[0].body, "answer()");
    dispatchAll(*main);
    // The generic handler takes the acknowledgement and, as fallback, the "Processed" notice.
    EXPECT_EQ(typesOf(mainSeen), (std::vector<std::string> {"Vorlang:2", "Processed:0"}));
    // The reply keeps the request's type and is marked as a result by kind 3; it still reaches the
    // handler registered under "Result".
    ASSERT_EQ(typesOf(boundSeen), std::vector<std::string> {"Vorlang:3"});
    EXPECT_EQ(boundSeen[0].body, "forty-two");
    // The bound handler went with its reply; "Processed" would have taken it otherwise.
    EXPECT_EQ(main->findHandler(SoString(), message.mSerialNumber), nullptr);
    EXPECT_NE(main->findHandler(SoString("Vorlang"), kAny), nullptr);
}

// A bound handler is used up by its reply even when its callback throws: later replies
// to the same serial go to the generic handler, never to it again.
TEST_F(LocalTest, BoundHandlerThatThrowsIsStillUsedUp)
{
    peer->changeHandler(new RecordingHandler(&peerSeen, "Vorlang", kAny, 0, "done"));
    Message message = request("tester-1.0#peer", "answer()", "Result");
    message.mSerialNumber = main->getContext()->getNextSerialNumber();
    std::vector<Seen> boundSeen;
    // The pointer is kept just to set mThrow; from changeHandler on the endpoint owns the handler.
    auto* bound = new RecordingHandler(&boundSeen, "Result", message.mSerialNumber);
    bound->mThrow = true;
    main->changeHandler(bound);
    ASSERT_TRUE(main->send(message, false, 0, nullptr));
    EXPECT_EQ(dispatchAll(*peer), 1);
    // The reply comes first, its "Processed" notice after it.
    ASSERT_TRUE(main->processIncomingMessage(kAny, true));
    // The handler logs before it throws, so the call shows up here, and the exception has not left
    // processIncomingMessage.
    EXPECT_EQ(boundSeen.size(), 1u);
    EXPECT_EQ(main->findHandler(SoString(), message.mSerialNumber), nullptr);

    // A second reply made by hand; mResultSerial ties it to the request that was already answered.
    Message late;
    late.mTarget.assign("tester-1.0");
    late.mType.assign("Result");
    late.mSerialNumber = message.mSerialNumber;
    late.mResultSerial = message.mSerialNumber;
    peer->send(late, false, 0, nullptr);
    dispatchAll(*main);
    EXPECT_EQ(boundSeen.size(), 1u);
    // The "Processed" notice was still queued and comes first. late was sent with type "Result"
    // and is seen as "Vorlang" with kind 3, like the earlier result.
    EXPECT_EQ(typesOf(mainSeen), (std::vector<std::string> {"Processed:0", "Vorlang:3"}));
}

TEST_F(LocalTest, HandlerCodesBecomeErrorOrResultReplies)
{
    // A non-zero code makes an error reply (kind 4) and 0 a result (kind 3), each sent if asked
    // for: code 12 with just "Result" requested gives nothing. A throwing handler replies with
    // "Exception", as it sets no text of its own.
    const struct {
        long code;
        bool throws;
        const char* responses;
        std::string reply;
    } cases[] = {
        {12, false, "Error Result", "Vorlang:4 bad thing"},
        {0, false, "Error Result", "Vorlang:3 bad thing"},
        {12, false, "Result", ""},
        {0, true, "Error", "Vorlang:4 Exception"},
    };
    for (const auto& c : cases) {
        auto* handler = new RecordingHandler(&peerSeen, "Vorlang", kAny, c.code, "bad thing");
        handler->mThrow = c.throws;
        // changeHandler hands the replaced handler back to the caller. On the first pass there is
        // none, and deleting null does nothing.
        delete peer->changeHandler(handler);
        mainSeen.clear();
        Message message = request("tester-1.0#peer", "x()", c.responses);
        main->send(message, false, 0, nullptr);
        dispatchAll(*peer);
        dispatchAll(*main);
        // Replies are joined, so an additional one spoils the comparison just as a wrong one does.
        std::string got;
        for (const Seen& seen : mainSeen)
            got += seen.type + ":" + std::to_string(seen.kind) + " " + seen.body;
        EXPECT_EQ(got, c.reply) << c.code << " " << c.responses;
    }
}

TEST_F(LocalTest, ErrorCodeHeaderCarriesTheHandlersCode)
{
    delete peer->changeHandler(new RecordingHandler(&peerSeen, "Vorlang", kAny, 12, "bad"));
    std::vector<std::string> codes;
    // Reads the header during the call, since Seen keeps no headers, and then logs through the
    // base class.
    struct CodeHandler : RecordingHandler {
        CodeHandler(std::vector<Seen>* log, std::vector<std::string>* codes) : RecordingHandler(log), mCodes(codes) {}
        long handleMessage(int kind, Message& message, SoString* text) override
        {
            mCodes->push_back(str(message.getUserHeaderValue("Error-Code")));
            return RecordingHandler::handleMessage(kind, message, text);
        }
        std::vector<std::string>* mCodes;
    };
    delete main->changeHandler(new CodeHandler(&mainSeen, &codes));
    Message message = request("tester-1.0#peer", "x()", "Error");
    main->send(message, false, 0, nullptr);
    dispatchAll(*peer);
    dispatchAll(*main);
    EXPECT_EQ(codes, std::vector<std::string> {"12"});
}

TEST_F(LocalTest, RefusedSendsAndTheirErrorReplies)
{
    std::vector<std::string> codes;
    const std::string longName(300, 'a');
    const struct {
        std::string target;
        const char* body;
        bool launch;
        std::string error;
    } cases[] = {
        {"tester-1.0#peer", "", false, ""},  // an empty request is no message at all
        {longName, "x()", false, "ERROR: INVALID SPECIFIER"},
        {"nobody-1.0", "x()", false, "ERROR: LAUNCHING IS SUPPRESSED"},
        // Without a registry nothing can be launched.
        {"nobody-1.0", "x()", true, "ERROR: TARGET COULD NOT BE LAUNCHED"},
    };
    for (const auto& c : cases) {
        mainSeen.clear();
        Message message = request(c.target.c_str(), c.body, "Error");
        EXPECT_FALSE(main->send(message, c.launch, 0, nullptr)) << c.error;
        // A refusal comes back as a reply in the sender's own queue, so main is dispatched here
        // and not the peer.
        dispatchAll(*main);
        std::string got;
        for (const Seen& seen : mainSeen)
            got += seen.body;
        EXPECT_EQ(got, c.error);
        // A refused message must not stay queued for a later try.
        EXPECT_FALSE(main->outgoingMessagePending());
    }
}

TEST_F(LocalTest, ProcessedIsAskedForOnceAndTimeOutDetectorsWatchTheSender)
{
    // Messages go to a stream nobody reads, so only the sender's detector can end them.
    std::unique_ptr<BaseInterAppStream> silent = open("tester-1.0#silent");
    // expected is the response list after send. A time-out adds "Processed" unless it is already
    // there. Asking for "Timeout" starts a detector of timeout + 1 seconds, so 30 gives 31, or of
    // 60 seconds without a time-out; the header value TARGET leaves the sender without one.
    const struct {
        long timeout;
        const char* responses;
        const char* detector;
        std::string expected;
        long watchSeconds;  // 0: no detector
    } cases[] = {
        {0, "", "", "", 0},
        {30, "", "", " Processed", 0},
        {30, "Processed", "", "Processed", 0},
        {30, "Timeout", "", "Timeout Processed", 31},
        {0, "Timeout", "", "Timeout", 60},
        {30, "Timeout", "TARGET", "Timeout Processed", 0},
    };
    for (const auto& c : cases) {
        // Read before the send, so the detector starts at this second or slightly later; the
        // checks keep one second of distance on both sides.
        const long start = TressilTalkUtils::getTimeSeconds();
        Message message = request("tester-1.0#silent", "x()", c.responses);
        message.mTimeout = c.timeout;
        if (*c.detector != '\0')
            message.setHeader("TIMEOUT_DETECTOR", c.detector);
        ASSERT_TRUE(main->send(message, false, 0, nullptr));
        EXPECT_EQ(str(message.mResponseRequest), c.expected);
        // Sending again adds nothing more (its second detector is dropped with the first).
        Message again(message);
        // Cleared so that the copy does not go out under the first message's serial.
        again.mSerialNumber = 0;
        main->send(again, false, 0, nullptr);
        EXPECT_EQ(str(again.mResponseRequest), c.expected);
        // Removes what the copy left under its serial, so a single "Timeout" can be expected
        // below.
        main->deleteHandlers(again.mSerialNumber);

        // Rows without a detector use 61, so the later check stands at 62 seconds, past both the
        // 31 and the 60 of the other rows.
        const long life = c.watchSeconds > 0 ? c.watchSeconds : 61;
        // For a life of 31 the clock stands at start + 30, where nothing may happen yet, and
        // further down at start + 32, where the time-out is due.
        setClock(start + life - 1);
        dispatchAll(*main);
        EXPECT_TRUE(mainSeen.empty()) << c.expected;
        setClock(start + life + 1);
        dispatchAll(*main);
        EXPECT_EQ(typesOf(mainSeen),
            c.watchSeconds > 0 ? std::vector<std::string> {"Timeout:5"} : std::vector<std::string> {})
            << c.timeout << " " << c.responses;
        mainSeen.clear();
        // Real time has to be back before the next pass reads start.
        vnos::UtcClock::clearVirtual();
        silent->getMessages();
    }
}

TEST_F(LocalTest, HandlerTableFindsBoundBeforeGenericAndDeletesOnlyBound)
{
    auto* generic = new RecordingHandler(&peerSeen, "Log");
    auto* bound = new RecordingHandler(&peerSeen, "Log", 7);
    EXPECT_EQ(peer->changeHandler(generic), nullptr);
    EXPECT_EQ(peer->changeHandler(bound), nullptr);
    // Registering the same handler again returns null and not the handler itself, so a caller who
    // deletes the returned value does not destroy one still in use.
    EXPECT_EQ(peer->changeHandler(bound), nullptr);
    EXPECT_EQ(peer->findHandler(SoString("Log"), 7), bound);
    // Nothing is bound to 8, so the generic handler of the type is found; below, an empty type
    // lets serial 7 alone find the bound one.
    EXPECT_EQ(peer->findHandler(SoString("Log"), 8), generic);
    EXPECT_EQ(peer->findHandler(SoString(), 7), bound);
    // kAny is the serial of the generic handlers, yet they are not removed by it.
    EXPECT_FALSE(peer->deleteHandlers(kAny));
    EXPECT_TRUE(peer->deleteHandlers(7));
    EXPECT_EQ(peer->findHandler(SoString("Log"), 7), generic);
    auto* replacement = new RecordingHandler(&peerSeen, "Log");
    EXPECT_EQ(peer->changeHandler(replacement), generic);
    // A replaced handler belongs to the caller, while deleteHandlers and deleteHandler remove
    // theirs from the table themselves.
    delete generic;
    EXPECT_TRUE(peer->deleteHandler(replacement));
    EXPECT_FALSE(peer->deleteHandler(replacement));
}

TEST_F(LocalTest, ClosingRepliesDeleteBoundHandlersAndTheirDetector)
{
    for (const char* closing : {"Processed", "Error", "Timeout"}) {
        Message message = request("tester-1.0#peer", "x()", "Timeout");
        // A time-out together with a "Timeout" request sets up a detector, so both it and the
        // bound handler have to go when the reply arrives.
        message.mTimeout = 30;
        main->send(message, false, 0, nullptr);
        main->changeHandler(new RecordingHandler(&mainSeen, "Log", message.mSerialNumber));
        Message reply;
        reply.mTarget.assign("tester-1.0");
        reply.mType.assign(closing);
        reply.mSerialNumber = message.mSerialNumber;
        // An error reply also names the failed request in mErrorSerial.
        if (std::string(closing) == "Error")
            reply.mErrorSerial = message.mSerialNumber;
        peer->send(reply, false, 0, nullptr);
        dispatchAll(*main);
        EXPECT_EQ(main->findHandler(SoString(), message.mSerialNumber), nullptr) << closing;
        SoString out;
        main->appendDiagnostics(out, SoString(""));
        // The incoming count of 0 is how the test sees that the detector went along with the
        // handler.
        EXPECT_NE(str(out).find("/in;1;Incoming;0;"), std::string::npos) << closing << str(out);
        // The peer has not handled the request yet; emptying its queue gives the next pass a clean
        // start.
        dispatchAll(*peer);
    }
}

TEST_F(LocalTest, PumpHonoursItsOperationMask)
{
    delete peer->changeHandler(new RecordingHandler(&peerSeen));
    Message message = request("tester-1.0#peer", "x()");
    main->send(message, false, 0, nullptr);
    // The request already lies in the peer's incoming queue, so pumping the outgoing side finds no
    // work and returns false.
    EXPECT_FALSE(TressilTalk::pump(TressilTalk::kOutgoing, nullptr));
    EXPECT_TRUE(peerSeen.empty());
    EXPECT_TRUE(TressilTalk::pump(TressilTalk::kIncoming, nullptr));
    EXPECT_EQ(peerSeen.size(), 1u);
    // The request asked for no replies, so after it was handled neither direction has work left.
    EXPECT_FALSE(TressilTalk::pump(TressilTalk::kBoth, nullptr));
}
