/*
 * Pins the text form of a message from both sides: the exact bytes writeToString produces, the
 * messages it refuses, and what readFromString makes of our own texts and of foreign ones. Tests
 * start from basicMessage(), change a few fields, and pass through written() and readBack(), which
 * also check the success flag and the end pointer. The fixture holds the clock at kNow and starts
 * with both digest switches off, so texts can be compared byte for byte. Reading is not a plain
 * inverse of writing: reply serials fold into type and serial number, and reserved header names
 * travel escaped.
 */
#include "MessagingTestSupport.h"
#include "TressilTalkIdentity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace messaging_test;
using VlObjects::SoString;

// The literal "Timestamp: 1700000000" in the expected texts is this number, so the two have to
// change together.
const long kNow = 1700000000;

// Asks for the process id at each call, since the number differs between a parent and its forked
// child.
std::string senderId()
{
    return "localhost:mac" + std::to_string(getpid());
}

// The smallest message the writer accepts: target and sender must not be empty. The type is left
// at the default, which goes out as Vorlang, and the five-byte body gives Content-Length:5.
Message basicMessage()
{
    Message message;
    message.mTarget.assign("b");
    message.mSender.assign("a");
    message.mSerialNumber = 7;
    message.mBody.assign("hello");
    return message;
}

// Uses EXPECT because ASSERT cannot return from a function with a result. After a failed write the
// caller therefore goes on with whatever is in the output.
std::string written(const Message& message)
{
    SoString out;
    EXPECT_TRUE(message.writeToString(out));
    return str(out);
}

// Reads one message and checks that the whole text was taken.
Message readBack(const std::string& text)
{
    Message message;
    // The returned pointer points into the caller's text, so it is compared while that text is
    // still alive. It fits only texts that hold exactly one message.
    const char* end = message.readFromString(text.c_str());
    EXPECT_EQ(end, text.c_str() + text.size());
    return message;
}

class WireFormat : public ::testing::Test {
protected:
    // The writer stamps the current time, so without a fixed clock no expected text could be
    // spelled out.
    VirtualClock mClock {kNow};
    // With both switches off no digest line is written, which the literal texts and the NODIGEST
    // checks rely on.
    DigestSwitches mSwitches {false, false};
};

TEST_F(WireFormat, WritesTheLinesInProtocolOrder)
{
    // Only Timestamp has a blank after its colon. Timeout, Response-Request and the reply serials
    // have no line here because the basic message does not set them; the second half of the test
    // shows where they go.
    const std::string expected = "@TR>Version:2.05\nTarget:b\nSender:a\nSender-ID:" + senderId()
        + "\nType:Vorlang\nTimestamp: 1700000000\nSerial-Number:7\nContent-Length:5\n\nhello";
    EXPECT_EQ(written(basicMessage()), expected);

    Message full = basicMessage();
    full.mTimeout = 30;
    full.mType.assign("mytype");
    full.mResponseRequest.assign("Received Result");
    // A is set before B but B is written first: custom headers go out newest first, between
    // Response-Request and Timestamp.
    full.setHeader("A", "1");
    full.setHeader("B", "x: y");
    // The writer puts the three reply serials on their own lines and leaves type and serial number
    // alone. Folding them together happens on reading.
    full.mReceivedSerial = 1;
    full.mResultSerial = 2;
    full.mErrorSerial = 3;
    full.mTimestamp = 5;  // the time of writing goes out, not this
    EXPECT_EQ(written(full),
        "@TR>Version:2.05\nTarget:b\nSender:a\nSender-ID:" + senderId()
            + "\nTimeout:30\nType:mytype\nResponse-Request:Received Result\nB:x: y\nA:1\n"
              "Timestamp: 1700000000\nSerial-Number:7\nReceived:1\nResult:2\nError:3\n"
              "Content-Length:5\n\nhello");
}

TEST_F(WireFormat, SenderIdFollowsTheProcessIntoAFork)
{
    // Writing in the parent first matters: an id remembered from this write would be carried into
    // the child and show up there as the parent's number.
    ASSERT_NE(written(basicMessage()).find("\nSender-ID:" + senderId() + "\n"), std::string::npos);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SoString out;
        // A failed EXPECT in the child would never reach the parent's test report, so the result
        // is gathered in a bool and handed over as the exit code.
        const bool ok = basicMessage().writeToString(out)
            && str(out).find("\nSender-ID:localhost:mac" + std::to_string(getpid()) + "\n") != std::string::npos;
        // _exit skips the exit handlers and stream flushing inherited from the parent, which would
        // otherwise run a second time in the child.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first. A child
    // killed by a signal fails the test too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(WireFormat, DigestLineSignsEverythingAfterIt)
{
    // Taken before the switch is turned on. Since the clock stands still, the second text can
    // differ from this one only by the digest line.
    const std::string plain = written(basicMessage());
    Message::setCreateDigest(true);
    const std::string signedText = written(basicMessage());
    // The digest covers the text from the version line to the last byte of the body, but not its
    // own line.
    const std::string line = "@TR>MD5:" + str(TressilTalkUtils::getMD5(SoString(plain.c_str()))) + "\n";
    // Guards the comparison below against an empty or cut digest on both sides. The frame is 9
    // characters, so the line must be longer than 29; an MD5 in hexadecimal has 32 digits and
    // makes it 41.
    ASSERT_GT(line.size(), std::strlen("@TR>MD5:\n") + 20);
    EXPECT_EQ(signedText, line + plain);
}

TEST_F(WireFormat, WriteAppendsAndRefusalsLeaveTheOutputUnchanged)
{
    // The text already in the output must survive, and two writes in a row must follow each other
    // with nothing in between.
    SoString out("before|");
    ASSERT_TRUE(basicMessage().writeToString(out));
    ASSERT_TRUE(basicMessage().writeToString(out));
    const std::string one = written(basicMessage());
    EXPECT_EQ(str(out), "before|" + one + one);

    // Each entry would change the meaning of the text if it were written. A target of
    // "b\nType:Debug" would add a line of its own, a colon in a header name would move the border
    // between name and value, and a zero byte would end the text early for a reader of C strings.
    // Values with a zero byte are assigned with their length, as a plain literal would stop at
    // that byte.
    const struct {
        const char* what;
        std::function<void(Message&)> spoil;
    } cases[] = {
        {"empty target", [](Message& m) { m.mTarget.assign(""); }},
        {"empty sender", [](Message& m) { m.mSender.assign(""); }},
        {"line feed in target", [](Message& m) { m.mTarget.assign("b\nType:Debug"); }},
        {"zero byte in target", [](Message& m) { m.mTarget.assign("b\0x", 3); }},
        {"line feed in sender", [](Message& m) { m.mSender.assign("a\n"); }},
        {"zero byte in sender", [](Message& m) { m.mSender.assign("\0", 1); }},
        {"line feed in type", [](Message& m) { m.mType.assign("Vorlang\nContent-Length:0"); }},
        {"zero byte in type", [](Message& m) { m.mType.assign("V\0", 2); }},
        {"line feed in response request", [](Message& m) { m.mResponseRequest.assign("Result\nTarget:x"); }},
        {"line feed in version", [](Message& m) { m.mVersion.assign("2.05\nTarget:x"); }},
        {"line feed in header value", [](Message& m) { m.setHeader("X", "1\nType:Debug"); }},
        {"line feed in header name", [](Message& m) { m.setHeader("X\nType", "Debug"); }},
        {"colon in header name", [](Message& m) { m.setHeader("Type:Debug\nX", "1"); }},
        {"colon alone in header name", [](Message& m) { m.setHeader("A:B", "1"); }},
        {"zero byte in body", [](Message& m) { m.mBody.assign("ab\0cd", 5); }},
    };
    for (const auto& c : cases) {
        Message message = basicMessage();
        c.spoil(message);
        // Starting from a non-empty output shows that a refused write neither clears it nor leaves
        // half a message behind.
        SoString target("kept");
        EXPECT_FALSE(message.writeToString(target)) << c.what;
        EXPECT_EQ(str(target), "kept") << c.what;
    }
}

// What a written message reads back as.
struct RoundTrip {
    const char* what;
    // Changes a basic message before it is written; an empty function sends it as it is.
    std::function<void(Message&)> fill;
    // Gets only the message read back, so expected values that differ from what was sent are
    // spelled out in the case.
    std::function<void(const Message&)> check;
};

// Compares what must come back the same in each case. Type, serial number, reply serials and
// headers are left out because folding and the Sender-ID line change them; the case's own check
// looks at those.
void expectSameFields(const Message& read, const Message& sent)
{
    EXPECT_EQ(str(read.mTarget), str(sent.mTarget));
    EXPECT_EQ(str(read.mSender), str(sent.mSender));
    EXPECT_EQ(read.mTimeout, sent.mTimeout);
    EXPECT_EQ(str(read.mResponseRequest), str(sent.mResponseRequest));
    EXPECT_EQ(str(read.mBody), str(sent.mBody));
    // Compared with the body's length and not with the sent mContentLength, because the writer
    // derives the number from the body.
    EXPECT_EQ(read.mContentLength, static_cast<unsigned long>(sent.mBody.length()));
    EXPECT_EQ(str(read.mVersion), str(sent.mVersion));
    EXPECT_EQ(read.mTimestamp, kNow);
    EXPECT_EQ(str(read.mDigestState), "NODIGEST");
}

TEST_F(WireFormat, RoundTripKeepsEveryField)
{
    const RoundTrip cases[] = {
        {"plain", [](Message&) {},
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "Vorlang");
                EXPECT_EQ(m.mSerialNumber, 7UL);
                // Sender-ID has no field of its own: it comes back as an ordinary header, so even
                // a plain message reads back with one.
                EXPECT_EQ(headersOf(m), (Headers {{"Sender-ID", senderId()}}));
            }},
        {"every field",
            [](Message& m) {
                m.mTimeout = 45;
                m.mType.assign("mytype");
                m.mResponseRequest.assign("Received Result Error Timeout Processed");
                m.mTarget.assign("kod_2-19.0-en_us#thread");
                m.mSender.assign("srdhoardex-19.0");
                // The body holds a line that looks like a header, an empty line, a second
                // Content-Length and bytes above 0x7F. It survives because the reader takes the
                // body by length and does not look for structure in it.
                m.mBody.assign("line 1\nTarget:evil\n\nContent-Length: 0\n:\xE2\x82\xAC");
                // One below the largest unsigned long, so the number must pass through its decimal
                // text without being clipped.
                m.mSerialNumber = ~0UL - 1;
            },
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "mytype");
                EXPECT_EQ(m.mSerialNumber, ~0UL - 1);
                EXPECT_EQ(m.mReceivedSerial, kNone);
            }},
        {"negative timeout", [](Message& m) { m.mTimeout = -1; }, [](const Message&) {}},
        {"empty body", [](Message& m) { m.mBody.assign(""); }, [](const Message&) {}},
        {"empty type reads as Vorlang", [](Message& m) { m.mType.assign(""); },
            [](const Message& m) { EXPECT_EQ(str(m.mType), "Vorlang"); }},
        {"custom headers, reserved names escaped",
            [](Message& m) {
                // These names clash with protocol lines or prefixes, apart from Plain. The checks
                // below show that type, target and serial number keep their own values while the
                // custom headers come back under the names given here.
                for (const char* name : {"Type", "Target", "Sender", "Sender-ID", "Timeout", "Response-Request",
                         "Timestamp", "Content-Length", "Serial-Number", "Received", "Result", "Error", "Error-Code",
                         "@TR>Version", "Version", "@TR>MD5", "@TR>Digest", "@HDR>x", "Plain"})
                    m.setHeader(name, (std::string("v-") + name).c_str());
                m.setHeader("Empty", "");
                // The line is split at its first colon, so the later ones stay in the value.
                m.setHeader("Colon value", "a:b:c");
            },
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "Vorlang");
                EXPECT_EQ(str(m.mTarget), "b");
                EXPECT_EQ(m.mSerialNumber, 7UL);
                EXPECT_EQ(m.mReceivedSerial, kNone);
                EXPECT_EQ(m.mTimestamp, kNow);
                // Read back in reverse order of writing, which was newest first. The real
                // Sender-ID line came first, so the custom one only replaced its value.
                Headers expected;
                // The same names as above without Sender-ID, which is expected at the end. The
                // writer starts with the header set last, Colon value, and ends with Type; the
                // reader puts each new header in front, so Type ends up first again.
                for (const char* name : {"Type", "Target", "Sender", "Timeout", "Response-Request", "Timestamp",
                         "Content-Length", "Serial-Number", "Received", "Result", "Error", "Error-Code", "@TR>Version",
                         "Version", "@TR>MD5", "@TR>Digest", "@HDR>x", "Plain"})
                    expected.emplace_back(name, std::string("v-") + name);
                expected.emplace_back("Empty", "");
                expected.emplace_back("Colon value", "a:b:c");
                expected.emplace_back("Sender-ID", "v-Sender-ID");
                EXPECT_EQ(headersOf(m), expected);
            }},
        {"result reply folds into the serial number",
            [](Message& m) {
                // The text carries Type:Result, Serial-Number:7 and Result:12. Reading makes 12
                // the serial number, clears the result serial and keeps the type, which already
                // names the kind of reply.
                m.mType.assign("Result");
                m.mResultSerial = 12;
            },
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "Result");
                EXPECT_EQ(m.mSerialNumber, 12UL);
                EXPECT_EQ(m.mResultSerial, kNone);
            }},
        {"received reply of a user type",
            [](Message& m) {
                m.mType.assign("mytype");
                m.mReceivedSerial = 12;
            },
            [](const Message& m) {
                // A user type is kept behind the kind of reply, whereas the standard type Vorlang
                // in the next case is replaced by the kind alone.
                EXPECT_EQ(str(m.mType), "Receivedmytype");
                EXPECT_EQ(m.mSerialNumber, 12UL);
                EXPECT_EQ(m.mReceivedSerial, kNone);
            }},
        {"error reply of a Vorlang message", [](Message& m) { m.mErrorSerial = 9; },
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "Error");
                EXPECT_EQ(m.mSerialNumber, 9UL);
            }},
        {"all three reply serials fold in turn",
            [](Message& m) {
                // The fold runs Received, Result, Error. The type goes from mytype to
                // Receivedmytype, ResultReceivedmytype and ErrorResultReceivedmytype, while the
                // serial number goes from 7 to 1, 2 and finally 3.
                m.mType.assign("mytype");
                m.mReceivedSerial = 1;
                m.mResultSerial = 2;
                m.mErrorSerial = 3;
            },
            [](const Message& m) {
                // Each kind goes in front of the user type the previous one left.
                EXPECT_EQ(str(m.mType), "ErrorResultReceivedmytype");
                EXPECT_EQ(m.mSerialNumber, 3UL);
                EXPECT_EQ(m.mReceivedSerial, kNone);
                EXPECT_EQ(m.mResultSerial, kNone);
                EXPECT_EQ(m.mErrorSerial, kNone);
            }},
        {"Debug replies fold too",
            [](Message& m) {
                m.mType.assign("Debug");
                m.mResultSerial = 12;
            },
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "Result");
                EXPECT_EQ(m.mSerialNumber, 12UL);
            }},
        {"lower-case debug keeps its reply serial",
            [](Message& m) {
                // Type names are matched with their case. Unlike Debug above, this spelling is not
                // folded, and 7 and 12 stay in their separate fields.
                m.mType.assign("debug");
                m.mResultSerial = 12;
            },
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "debug");
                EXPECT_EQ(m.mSerialNumber, 7UL);
                EXPECT_EQ(m.mResultSerial, 12UL);
            }},
    };
    for (const auto& c : cases) {
        // Names the case in failures reported from expectSameFields and from the check functions,
        // which do not know it.
        SCOPED_TRACE(c.what);
        Message sent = basicMessage();
        c.fill(sent);
        const Message read = readBack(written(sent));
        expectSameFields(read, sent);
        c.check(read);
    }
}

TEST_F(WireFormat, LegacyVersionsWriteCustomHeadersUnderTheirOwnNames)
{
    // The flag tells whether a reserved custom name gets the @HDR> prefix. From the versions
    // listed, 2.05 and 3 do so; 2.0, 1.0 and an empty version do not.
    const struct {
        const char* version;
        bool escaped;
    } cases[] = {{"2.05", true}, {"3", true}, {"2.0", false}, {"1.0", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Message message = basicMessage();
        message.mVersion.assign(c.version);
        // Color clashes with no protocol line, so it goes out bare under each version, escaped or
        // not.
        message.setHeader("Color", "red");
        message.setHeader("Type", "custom");
        const std::string text = written(message);
        // rfind with start position 0 can match only at the beginning, so this asks whether the
        // text starts with the version line.
        EXPECT_EQ(text.rfind(std::string("@TR>Version:") + c.version + "\n", 0), 0U);
        EXPECT_NE(text.find("\nColor:red\n"), std::string::npos);
        EXPECT_EQ(text.find("\n@HDR>Type:custom\n") != std::string::npos, c.escaped);
        EXPECT_EQ(text.find("\nType:custom\n") != std::string::npos, !c.escaped);

        const Message read = readBack(text);
        EXPECT_EQ(str(read.mVersion), c.version);
        EXPECT_EQ(str(read.getUserHeaderValue("Color")), "red");
        if (c.escaped) {
            EXPECT_EQ(str(read.mType), "Vorlang");
            EXPECT_EQ(str(read.getUserHeaderValue("Type")), "custom");
        } else {
            // Older peers read the custom line as the type, and so do we.
            EXPECT_EQ(str(read.mType), "custom");
        }
    }
}

// Reading texts that no writer of ours makes.
struct ReadCase {
    const char* what;
    std::string text;
    std::function<void(const Message&)> check;
    // Example: "Content-Length:2\n\nabcd" has 18 bytes up to the body and 2 bytes of body, so 20
    // are taken and "cd" is left.
    long consumed;  // bytes taken; -1: all
};

TEST_F(WireFormat, ReadsForeignAndMalformedTexts)
{
    // 2^64 - 1, equal to ~0UL where unsigned long has 64 bits. It is the largest length that can
    // be stated without being clipped.
    const std::string huge = "18446744073709551615";
    // A key runs up to the next colon, even across line feeds, so "abc\nX:1" gives the key
    // "abc\nX". Keys that are empty or reach the end of the text first are dropped without failing
    // the read.
    const ReadCase cases[] = {
        {"no version line: 1.0 and prefixes still stripped", "Target:b\n@HDR>Type:x\n\n",
            [](const Message& m) {
                EXPECT_EQ(str(m.mVersion), "1.0");
                EXPECT_EQ(str(m.getUserHeaderValue("Type")), "x");
                EXPECT_EQ(str(m.mType), "Vorlang");
            },
            -1},
        {"older version line turns stripping off", "Version:2.0\n@HDR>Type:x\n\n",
            [](const Message& m) {
                // The version line is also known without its @TR> prefix. An explicit 2.0 leaves
                // @HDR> in the names, while a text with no version line reports 1.0 and still has
                // them stripped.
                EXPECT_EQ(str(m.mVersion), "2.0");
                EXPECT_EQ(str(m.getUserHeaderValue("@HDR>Type")), "x");
            },
            -1},
        {"empty version turns stripping off", "@TR>Version:\n@HDR>A:1\n\n",
            [](const Message& m) { EXPECT_EQ(str(m.getUserHeaderValue("@HDR>A")), "1"); }, -1},
        {"numbers: blanks, trailing bytes, no digits, signs",
            "Timestamp: 1234\nSerial-Number:12abc\nTimeout:abc\nContent-Length:-5\nReceived:\t 8\n\n",
            [](const Message& m) {
                // Numbers skip blanks and tabs in front. Timeout:abc has no digits and gives 0, a
                // negative content length gives 0 as well, and Received:\t 8 gives 8, which then
                // takes the place of the serial number.
                EXPECT_EQ(m.mTimestamp, 1234);
                EXPECT_EQ(m.mSerialNumber, 8UL);  // folded from Received
                EXPECT_EQ(str(m.mType), "Received");
                EXPECT_EQ(m.mTimeout, 0);
                EXPECT_EQ(m.mContentLength, 0UL);
            },
            -1},
        {"string fields keep their leading blanks", "Target: b\nSender:  a\nType: x\n\n",
            [](const Message& m) {
                EXPECT_EQ(str(m.mTarget), " b");
                EXPECT_EQ(str(m.mSender), "  a");
                EXPECT_EQ(str(m.mType), " x");
            },
            -1},
        {"timeout without timestamp gets the current time", "Timeout:30\nTimestamp:0\n\n",
            [](const Message& m) {
                EXPECT_EQ(m.mTimeout, 30);
                // A zero timestamp counts as missing. A timeout needs a starting time, so the
                // reader fills in the current one.
                EXPECT_EQ(m.mTimestamp, kNow);
            },
            -1},
        {"content length beyond the text", "Content-Length:" + huge + "\n\nabc",
            [huge](const Message& m) {
                // The field keeps the number as stated, while the body stops at the end of the
                // text. The two may therefore disagree after reading.
                EXPECT_EQ(m.mContentLength, ~0UL);
                EXPECT_EQ(str(m.mBody), "abc");
            },
            -1},
        {"content length beyond 64 bits stops at the top", "Content-Length:99999999999999999999999999\n\nab",
            [](const Message& m) {
                EXPECT_EQ(m.mContentLength, ~0UL);
                EXPECT_EQ(str(m.mBody), "ab");
            },
            -1},
        {"shorter content length leaves the rest for the next read", "Content-Length:2\n\nabcd",
            [](const Message& m) { EXPECT_EQ(str(m.mBody), "ab"); }, 20},
        {"key running into the end of the text is dropped", "Target:b\nno colon here",
            [](const Message& m) {
                EXPECT_EQ(str(m.mTarget), "b");
                EXPECT_EQ(m.firstHeader(), nullptr);
            },
            -1},
        {"a line without colon joins the next one", "abc\nX:1\n\n",
            [](const Message& m) { EXPECT_EQ(str(m.getUserHeaderValue("abc\nX")), "1"); }, -1},
        {"empty key is dropped", ":v\n\n", [](const Message& m) { EXPECT_EQ(m.firstHeader(), nullptr); }, -1},
        {"repeated header keeps the last value", "A:1\nA:2\n\n",
            [](const Message& m) {
                EXPECT_EQ(headersOf(m), (Headers {{"A", "2"}}));
            },
            -1},
        {"no empty line: the block ends with the text", "Target:b\nType:t",
            [](const Message& m) {
                EXPECT_EQ(str(m.mType), "t");
                EXPECT_EQ(str(m.mBody), "");
            },
            -1},
        {"only line feeds", "\n\n\n\n", [](const Message& m) { EXPECT_EQ(str(m.mTarget), ""); }, -1},
        {"carriage returns belong to values", "Target:b\r\n\r\n",
            [](const Message& m) {
                // The second line is "\r" and not empty, so it does not end the headers. It is
                // read as a key without a colon, reaches the end of the text and is dropped.
                EXPECT_EQ(str(m.mTarget), "b\r");
                EXPECT_EQ(m.firstHeader(), nullptr);
            },
            -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Message message;
        const char* end = message.readFromString(c.text.c_str());
        // Turns the -1 shorthand into the text's full length, so each case checks how far the
        // reader went as well as what it found.
        const long consumed = c.consumed < 0 ? static_cast<long>(c.text.size()) : c.consumed;
        EXPECT_EQ(end - c.text.c_str(), consumed);
        c.check(message);
    }
}

TEST_F(WireFormat, EveryReadMakesProgressAndStaysInsideTheText)
{
    // Texts that break off at awkward places: inside a key, after a colon, after a digest line, or
    // before the body that was announced. Others have stray line feeds in front of a message or
    // behind it.
    const char* texts[] = {
        "",
        ":",
        "\n",
        "a",
        "a:",
        ":\n\n\n",
        "Content-Length:5\n\n",
        "Content-Length:1\n\nab\n\nc",
        "@TR>MD5:x",
        "@TR>MD5:\n\n",
        "Target:\nTarget",
        "Content-Length:3\n",
        "\n\nTarget:b\n\nx",
    };
    for (const char* text : texts) {
        const char* end = text + std::strlen(text);
        const char* p = text;
        int reads = 0;
        // Reads on from where the last read stopped, the way a caller goes through a buffer with
        // several messages. The empty text skips the loop and goes straight to the check at the
        // end.
        while (*p != '\0') {
            Message message;
            const char* next = message.readFromString(p);
            // A read that returned its own starting point would keep a caller's loop running
            // forever, so this has to stop the test at once.
            ASSERT_GT(next, p) << '"' << text << '"';
            ASSERT_LE(next, end) << '"' << text << '"';
            p = next;
            ASSERT_LT(++reads, 100);
        }
        Message message;
        // At the end of the text there is nothing to take, and the pointer comes back unmoved.
        EXPECT_EQ(message.readFromString(p), p);
    }
    Message message;
    EXPECT_EQ(message.readFromString(nullptr), nullptr);
}

TEST_F(WireFormat, SeveralMessagesInOneText)
{
    Message first = basicMessage();
    // The body ends in a line feed of its own, next to the separating ones added below. Only its
    // length tells them apart.
    first.mBody.assign("first\n");
    Message second = basicMessage();
    second.mSerialNumber = 8;
    second.mBody.assign("second");
    const std::string firstText = written(first);
    const std::string text = firstText + "\n\n\n" + written(second);

    Message a;
    const char* next = a.readFromString(text.c_str());
    // The first read also takes the three line feeds behind its body, so the second starts right
    // at its version line.
    EXPECT_EQ(next, text.c_str() + firstText.size() + 3);
    EXPECT_EQ(str(a.mBody), "first\n");
    Message b;
    const char* end = b.readFromString(next);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(end, text.c_str() + text.size());
    EXPECT_EQ(b.mSerialNumber, 8UL);
    EXPECT_EQ(str(b.mBody), "second");
}

TEST_F(WireFormat, ReadingIntoAUsedMessageStartsFromScratch)
{
    Message used = basicMessage();
    used.mTimeout = 30;
    used.mType.assign("mytype");
    used.mResponseRequest.assign("Result");
    used.setHeader("Old", "1");
    used.mErrorSerial = 4;

    const std::string minimal = "Target:x\nSender:y\n\n";
    Message reused;
    // The written text is a temporary that lives until the end of this statement. The returned
    // pointer is dropped because it would dangle afterwards.
    reused.readFromString(written(used).c_str());
    // Makes sure the first read really left something behind; otherwise the checks for a fresh
    // start would prove nothing.
    ASSERT_EQ(str(reused.mType), "Errormytype");
    reused.readFromString(minimal.c_str());
    // Reads the same text into a new message, for the type and timestamp that the minimal text
    // does not state.
    const Message fresh = readBack(minimal);

    EXPECT_EQ(str(reused.mTarget), "x");
    EXPECT_EQ(str(reused.mSender), "y");
    EXPECT_EQ(str(reused.mType), str(fresh.mType));
    EXPECT_EQ(str(reused.mResponseRequest), "");
    EXPECT_EQ(reused.mTimeout, 0);
    // The first read had folded the error serial 4 into this field, so a leftover would show as 4.
    EXPECT_EQ(reused.mSerialNumber, 0UL);
    EXPECT_EQ(reused.mErrorSerial, kNone);
    EXPECT_EQ(reused.mTimestamp, fresh.mTimestamp);
    EXPECT_EQ(str(reused.mBody), "");
    // Both Old and the Sender-ID header of the first text must be gone.
    EXPECT_EQ(reused.firstHeader(), nullptr);
    EXPECT_EQ(str(reused.mVersion), "1.0");
}

}  // namespace
