/*
 * Checks the two text forms of a message and the forwarding of the first of them. The tests fill a
 * message through one of two shared fillers, have it written out, and compare the result character
 * by character with literal text; the info lines are also read back with the parser. For
 * forwarding, a fake set of services registers itself as the current one, and forwardMessage
 * reaches it by key. Time zone, clock and services are state outside the test objects, so each
 * must be set before the call that depends on it.
 */
#include "TressilTalkMessage.h"
#include "TressilTalkInfoLine.h"
#include "TressilTalkMessagingServices.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkUtils.h"
#include "UtcClock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <map>
#include <string>

using VlObjects::SoString;
using Message = VlObjects::TressilTalk::Message;

namespace {

// Builds the string from pointer and length, so a zero byte inside the text does not cut it short.
std::string str(const SoString& text)
{
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

// 13:05:09 UTC on 1 January 1970.
const long kStamp = 47109;

// A message with every field set, and one with every field left empty.
void fillFull(Message& message)
{
    // The values show up in the expected texts: 13:05:09 plus a timeout of 30 gives 13:05:39 in
    // the info lines and 47109 + 30 = 47139 as the log's deadline. B is set before A, yet both
    // texts list A first. The body counts 8 + 1 + 8 = 17 bytes, and its info line shows just the
    // text before the line break.
    message.mTarget.assign("kod-19.0");
    message.mSender.assign("srd-2.0");
    message.mType.assign("Vorlang");
    message.mResponseRequest.assign("Received Result");
    message.mTimeout = 30;
    message.mTimestamp = kStamp;
    message.mSerialNumber = 7;
    message.mResultSerial = 12;
    message.setHeader("B", "2");
    message.setHeader("A", "1");
    message.mBody.assign("line one\nline two");
}

// Target, sender and serial number are still set; type and timestamp are emptied, and the other
// fields keep what a new message holds. The serial number has nine digits: the heading pads 7 to
// 00000007 but must not cut 123456789 down to eight. A timestamp of 0 reads 00:00:00 in the
// heading and undefined on its own line.
void fillEmpty(Message& message)
{
    message.mTarget.assign("kod-19.0");
    message.mSender.assign("srd-2.0");
    message.mType.assign("");
    message.mTimestamp = 0;
    message.mSerialNumber = 123456789;
}

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected times are written in UTC, and tzset makes the C library take up the changed
        // variable.
        setenv("TZ", "UTC", 1);
        tzset();
        // Taken from the library at run time, because the expected lines contain it.
        mSenderId = str(TressilTalkUtils::getSenderID());
    }
    std::string mSenderId;
};

// The observers of the main endpoint, by key, with the answer each gives.
class Observers : public TressilTalkUtils::MessagingServices {
public:
    // Registers the object for as long as it lives. The destructor clears the registration, so
    // later tests do not call into a destroyed object.
    Observers() { set(this); }
    ~Observers() override { set(nullptr); }
    long getNumberOfRegisteredApplications() override { return 0; }
    SoString getApplicationSpecifier(long) override { return SoString(); }
    bool isInstalled(const VlObjects::TressilTalk::Specifier&) override { return false; }
    // The return value tells whether anyone observes the key, and result carries the observer's
    // own answer. Forwarding succeeds only when both fit: a known key answering 0 counts as
    // forwarded, a known key answering 1 is called but counts as not forwarded. Header and body
    // are kept as text for the test to look at after the call.
    bool callObserver(const SoString& key, Message& record, long& result) override
    {
        auto found = answers.find(str(key));
        if (found == answers.end())
            return false;
        ++calls;
        root = str(record.getUserHeaderValue("MsgRoot"));
        body = str(record.mBody);
        result = found->second;
        return true;
    }

    std::map<std::string, long> answers;
    int calls = 0;
    std::string root;
    std::string body;
};

}  // namespace

TEST_F(DiagnosticsTest, LinesOfAMessage)
{
    const std::string id = mSenderId;
    struct Case {
        void (*fill)(Message&);
        const char* root;
        std::string lines;
    } const cases[] = {
        {fillFull, "/x",
            "/x/msg7;1;msg[13:05:09];00000007;\n"
            "/x/msg7/version;0;@TR>Version;2.05;\n"
            "/x/msg7/target;0;Target;kod-19.0;\n"
            "/x/msg7/sender;0;Sender;srd-2.0;\n"
            "/x/msg7/senderid;0;Sender-ID;"
                + id
                + ";\n"
                  "/x/msg7/timeout;0;Timeout;13:05:39;\n"
                  "/x/msg7/type;0;Type;Vorlang;\n"
                  "/x/msg7/request;0;Response-Request;Received Result\n"
                  "/x/msg7/headers;1;Headers;;\n"
                  "/x/msg7/headers/A;0;A;1;\n"
                  "/x/msg7/headers/B;0;B;2;\n"
                  "/x/msg7/timestamp;0;Timestamp;13:05:09;\n"
                  "/x/msg7/serialnumber;0;Serial-Number;7;\n"
                  "/x/msg7/received;0;Received;undefined;\n"
                  "/x/msg7/result;0;Result;12;\n"
                  "/x/msg7/error;0;Error;undefined;\n"
                  "/x/msg7/body;1;Body;17 bytes;\n"
                  "/x/msg7/body/text;0;Text;line one\n"},
        {fillEmpty, "",
            "/msg123456789;1;msg[00:00:00];123456789;\n"
            "/msg123456789/version;0;@TR>Version;2.05;\n"
            "/msg123456789/target;0;Target;kod-19.0;\n"
            "/msg123456789/sender;0;Sender;srd-2.0;\n"
            "/msg123456789/senderid;0;Sender-ID;"
                + id
                + ";\n"
                  "/msg123456789/timeout;0;Timeout;undefined;\n"
                  "/msg123456789/type;0;Type;undefined;\n"
                  "/msg123456789/request;0;Response-Request;undefined;\n"
                  "/msg123456789/headers;0;Headers;(no headers);\n"
                  "/msg123456789/timestamp;0;Timestamp;undefined;\n"
                  "/msg123456789/serialnumber;0;Serial-Number;123456789;\n"
                  "/msg123456789/received;0;Received;undefined;\n"
                  "/msg123456789/result;0;Result;undefined;\n"
                  "/msg123456789/error;0;Error;undefined;\n"
                  "/msg123456789/body;0;Body;(empty);\n"},
    };
    // The text already in out must survive, since the lines are appended to it. The empty root
    // shows that a path then starts directly with the message's own part, as in /msg123456789.
    for (const auto& c : cases) {
        Message message;
        c.fill(message);
        SoString out("before\n");
        message.appendDiagnostics(out, SoString(c.root));
        EXPECT_EQ(str(out), "before\n" + c.lines) << c.root;

        // The lines read back one after another.
        int lines = 0;
        SoString path, label, value;
        bool children = false;
        // The offset of 7 skips "before" and its line break. Each call returns where the next line
        // starts, so the count matches the number of line breaks only if no line is skipped or
        // split.
        for (const char* line = out.text() + 7; line != nullptr && *line != '\0'; ++lines)
            line = TressilTalkUtils::parseInfoLine(line, path, label, value, children);
        EXPECT_EQ(lines, int(std::count(c.lines.begin(), c.lines.end(), '\n'))) << c.root;
    }
}

TEST_F(DiagnosticsTest, LogTextOfAMessage)
{
    // Fixes the clock so that the Now line can be compared. The large term does not show in the
    // log, which prints 1000.
    vnos::UtcClock::setVirtual({1000 + 2082844800ULL, 0});
    Message full;
    fillFull(full);
    const std::string head = "TR SEND------------------\n"
                             "Target: kod-19.0\n"
                             "Sender: srd-2.0\n"
                             "Type: Vorlang\n"
                             "Response-Request: Received Result\n"
                             "Timeout: 30\n"
                             "Deadline: 47139\n"
                             "Now: 1000\n"
                             "Serial-Number:7\n"
                             "Version:2.05\n"
                             "Result: 12\n"
                             "Content-Length: 17\n"
                             "Custom Headers:\n"
                             "   A: 1\n"
                             "   B: 2\n"
                             "\n";
    // Unlike the info lines, the log text replaces what the string held, so this word must be gone
    // afterwards.
    SoString out("replaced");
    EXPECT_TRUE(full.logToString("SEND", out, true));
    EXPECT_EQ(str(out), head + "line one\nline two\n");
    EXPECT_TRUE(full.logToString("SEND", out, false));
    EXPECT_EQ(str(out), head + "<<BODY OMITTED>>\n");

    Message empty;
    fillEmpty(empty);
    // Gives the Received line something to print. The unset type, response request, timeout,
    // deadline, result and custom headers have no line at all here, while the info lines name such
    // fields as undefined or empty.
    empty.mReceivedSerial = 3;
    EXPECT_TRUE(empty.logToString("RECEIVED", out, true));
    EXPECT_EQ(str(out),
        "TR RECEIVED------------------\n"
        "Target: kod-19.0\n"
        "Sender: srd-2.0\n"
        "Now: 1000\n"
        "Serial-Number:123456789\n"
        "Version:2.05\n"
        "Received: 3\n"
        "Content-Length: 0\n"
        "\n"
        "\n");
    // Later tests would otherwise run on the fixed clock. The checks above do not leave the test
    // when they fail, so this line is still reached.
    vnos::UtcClock::clearVirtual();
}

TEST_F(DiagnosticsTest, ForwardingGoesToTheObserverOfTheKey)
{
    Observers observers;
    // An answer of 0 means taken and 1 means not taken. FWDLOGS is left out on purpose of the
    // table below, so its case ends with no call at all.
    observers.answers = {{"FWDMESSAGES", 0}, {"FWDERRORS", 1}};
    struct Case {
        const char* type;
        const char* body;
        const char* key;
        bool forwarded;
        int calls;
    } const cases[] = {
        {"Vorlang", "x", "FWDMESSAGES", true, 1}, {"Result", "", "FWDMESSAGES", true, 1},
        {"Vorlang", "", "FWDMESSAGES", false, 0}, {"Debug", "x", "FWDMESSAGES", false, 0},
        {"Log", "x", "FWDMESSAGES", false, 0}, {"Vorlang", "x", "FWDLOGS", false, 0},  // nobody observes
        {"Vorlang", "x", "FWDERRORS", false, 1},                                       // the observer did not take it
    };
    // The call count separates two ways of failing: an empty Vorlang body and the types Debug and
    // Log are turned away before the observer is asked (0 calls), while FWDERRORS is asked and
    // declines (1 call). An empty body does not stop a Result.
    for (const auto& c : cases) {
        observers.calls = 0;
        Message message;
        fillFull(message);
        message.mType.assign(c.type);
        message.mBody.assign(c.body);
        EXPECT_EQ(TressilTalkUtils::forwardMessage(message, SoString(c.key), SoString("/in"), SoString()), c.forwarded)
            << c.type << " " << c.key;
        EXPECT_EQ(observers.calls, c.calls) << c.type << " " << c.key;
    }

    Message message;
    fillFull(message);
    SoString lines;
    // Builds the expected body with the same root. Forwarding must send these lines plus one more
    // heading line whose last field is the added text, in place of the padded serial number.
    message.appendDiagnostics(lines, SoString("/in"));
    ASSERT_TRUE(TressilTalkUtils::forwardMessage(message, SoString("FWDMESSAGES"), SoString("/in"), SoString("added")));
    EXPECT_EQ(observers.root, "/in");
    EXPECT_EQ(observers.body, str(lines) + "/in/msg7;1;msg[13:05:09];added;\n");
}

// Uses no fixture and creates no services, and an Observers object from an earlier test has
// cleared its registration by now. Forwarding must then return false instead of calling through a
// missing object.
TEST(MessagingUtilsWithoutContext, NothingIsForwarded)
{
    Message message;
    message.mBody.assign("x");
    EXPECT_FALSE(
        TressilTalkUtils::forwardMessage(message, SoString("FWDMESSAGES"), SoString("/in"), SoString("added")));
}
