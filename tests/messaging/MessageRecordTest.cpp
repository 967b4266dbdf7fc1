/*
 * Tests the message record apart from any queue: its defaults, its headers, copying and the split
 * between built-in and user types, and then the defaults of the handler base class. Headers form a
 * linked list in which a new name goes to the front, so the expected lists read from newest to
 * oldest. Copying reverses that order.
 */
#include "MessagingTestSupport.h"
#include "TressilTalkMsgHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace messaging_test;

TEST(MessageRecord, NewMessageDefaults)
{
    // Has to exist before the message, whose constructor takes its timestamp from the clock.
    VirtualClock clock(1700000000);
    const Message message;
    EXPECT_EQ(str(message.mType), "Vorlang");
    EXPECT_EQ(str(message.getVersion()), "2.05");
    EXPECT_EQ(message.mSerialNumber, 0UL);
    EXPECT_EQ(message.mTimeout, 0);
    EXPECT_EQ(message.mContentLength, 0UL);
    // The three reply fields start at the number that names no message, so a new message is not
    // mistaken for an answer to anything.
    EXPECT_EQ(message.mReceivedSerial, kNone);
    EXPECT_EQ(message.mResultSerial, kNone);
    EXPECT_EQ(message.mErrorSerial, kNone);
    EXPECT_EQ(message.mTimestamp, 1700000000);
    EXPECT_EQ(message.firstHeader(), nullptr);
    EXPECT_EQ(str(message.mDigestState), "");
}

TEST(MessageRecord, HeadersReplaceByExactNameAndIgnoreEmptyNames)
{
    Message message;
    message.setHeader("X", "1");
    // Replaces the value in place: X stays the last link in the list below. The lower-case x is a
    // different name and gets its own entry.
    message.setHeader("X", "2");
    message.setHeader("x", "lower");
    message.setHeader("", "ignored");
    message.setHeader(nullptr, "ignored");
    // Empty and null names are dropped without error, by the number overload as well.
    message.setHeader("", 5L);
    message.setHeader("N", -5L);
    message.setHeader("U", 5UL);
    // The largest unsigned value shows that the number isn't passed through a signed type, which
    // would print it as -1.
    message.setHeader("Big", ~0UL);
    EXPECT_EQ(headersOf(message),
        (Headers {{"Big", "18446744073709551615"}, {"U", "5"}, {"N", "-5"}, {"x", "lower"}, {"X", "2"}}));
    EXPECT_EQ(str(message.getUserHeaderValue("X")), "2");
    EXPECT_EQ(str(message.getUserHeaderValue("x")), "lower");
    // An absent header reads as an empty string, so a caller can't tell it from a header set to
    // nothing by this call alone.
    EXPECT_EQ(str(message.getUserHeaderValue("missing")), "");

    // X is the last link and "Big" the first, so the two removals cover both ends of the list;
    // removing an unknown name changes nothing.
    message.removeHeader("X");
    message.removeHeader("missing");
    EXPECT_EQ(str(message.getUserHeaderValue("X")), "");
    EXPECT_EQ(message.headerCount(), 4);
    message.removeHeader("Big");  // the first link
    EXPECT_EQ(headersOf(message), (Headers {{"U", "5"}, {"N", "-5"}, {"x", "lower"}}));
}

TEST(MessageRecord, CopyHoldsEveryFieldAndReversesTheHeaders)
{
    Message original;
    original.mTarget.assign("b");
    original.mSender.assign("a");
    original.mTimeout = 30;
    original.mResponseRequest.assign("Result Error");
    original.mTimestamp = 12;
    original.mContentLength = 3;
    original.mSerialNumber = 7;
    original.mReceivedSerial = 1;
    original.mResultSerial = 2;
    original.mErrorSerial = 3;
    original.mBody.assign("abc");
    original.mVersion.assign("2.0");
    // This text is what isRejected reads, so the check on the copy below also shows that the
    // digest state came across.
    original.mDigestState.assign("REJECTED");
    original.setHeader("A", "1");
    original.setHeader("B", "2");
    ASSERT_EQ(headersOf(original), (Headers {{"B", "2"}, {"A", "1"}}));

    const Message copy(original);
    // The original reads B, A and its copy reads A, B, so nothing may rely on header order once a
    // message has been copied.
    EXPECT_EQ(headersOf(copy), (Headers {{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(str(copy.mTarget), "b");
    EXPECT_EQ(str(copy.mSender), "a");
    EXPECT_EQ(copy.mTimeout, 30);
    EXPECT_EQ(str(copy.mType), "Vorlang");
    EXPECT_EQ(str(copy.mResponseRequest), "Result Error");
    EXPECT_EQ(copy.mTimestamp, 12);
    EXPECT_EQ(copy.mContentLength, 3UL);
    EXPECT_EQ(copy.mSerialNumber, 7UL);
    EXPECT_EQ(copy.mReceivedSerial, 1UL);
    EXPECT_EQ(copy.mResultSerial, 2UL);
    EXPECT_EQ(copy.mErrorSerial, 3UL);
    EXPECT_EQ(str(copy.mBody), "abc");
    EXPECT_EQ(str(copy.mVersion), "2.0");
    EXPECT_TRUE(copy.isRejected());
    // The copy owns its own headers.
    original.setHeader("A", "changed");
    EXPECT_EQ(str(copy.getUserHeaderValue("A")), "1");

    // A copy is not exact in this one respect: an empty type turns into "Vorlang".
    original.mType.assign("");
    EXPECT_EQ(str(Message(original).mType), "Vorlang");
}

TEST(MessageRecord, OwnTypesAreNoUserTypes)
{
    // The comparison covers the whole text and letter case, so "timeout", "Vorlang " with its
    // trailing space and the empty type all count as user types. "LaunchParams" does too, although
    // "Launched" does not.
    const struct {
        const char* type;
        bool user;
    } cases[] = {
        {"Vorlang", false},
        {"Debug", false},
        {"Receive", false},
        {"Received", false},
        {"Result", false},
        {"Error", false},
        {"Idle", false},
        {"Timeout", false},
        {"Log", false},
        {"Ignore", false},
        {"Processed", false},
        {"Launched", false},
        {"ping", true},
        {"timeout", true},
        {"", true},
        {"Vorlang ", true},
        {"LaunchParams", true},
    };
    for (const auto& c : cases) {
        Message message;
        message.mType.assign(c.type);
        EXPECT_EQ(message.isUserType(), c.user) << '"' << c.type << '"';
    }
}

// Returns the kind and copies the body into the result, so a test can see that both arguments
// arrived. The result pointer may be null, in which case the text is skipped.
class EchoHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    long handleMessage(int kind, Message& message, VlObjects::SoString* resultText) override
    {
        if (resultText != nullptr)
            resultText->assign(message.mBody.text());
        return kind;
    }
};

TEST(MessageRecord, HandlerDefaultsServeVorlangOfAnySerial)
{
    EchoHandler handler;
    handler.initialize(nullptr);
    EXPECT_EQ(str(handler.getMsgType()), "Vorlang");
    // A handler with no serial of its own is not tied to one message.
    EXPECT_EQ(handler.getSerialNumber(), kNone);
    Message message;
    message.mBody.assign("1+1");
    VlObjects::SoString result;
    // The echoed answer also pins the numeric value of kResult to 3.
    EXPECT_EQ(handler.handleMessage(VlObjects::TressilTalk::MsgHandler::kResult, message, &result), 3);
    EXPECT_EQ(str(result), "1+1");
}

}  // namespace
