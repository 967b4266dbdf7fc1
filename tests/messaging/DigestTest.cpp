/*
 * Checks that message texts carry a digest in their first line and that reading accepts only texts
 * that match it. signedMessage builds a good text, the cases alter it piece by piece, and readWith
 * parses the result with authentication on or off. The state is empty for an accepted message,
 * REJECTED for a refused one and NODIGEST when authentication is off. Further tests read joined
 * messages, compare texts written by other processes, and hash a text in pieces.
 */
#include "ChildProcess.h"
#include "MessagingTestSupport.h"
#include "TressilTalkIdentity.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

using namespace messaging_test;
using VlObjects::SoString;

// The cases below look up parts of this text literally, such as Color:red and Serial-Number:7, so
// a change to these fields must be made there too.
std::string signedMessage(const char* body)
{
    DigestSwitches switches(true, true);
    Message message;
    message.mTarget.assign("b");
    message.mSender.assign("a");
    message.mSerialNumber = 7;
    message.mBody.assign(body);
    message.setHeader("Color", "red");
    SoString out;
    EXPECT_TRUE(message.writeToString(out));
    return str(out);
}

// Replaces the first occurrence only. A missing pattern fails the test, since the case would
// otherwise run on the unaltered text.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Keeps the line break, so firstLine and afterFirstLine always join up to the original. Without a
// line break npos + 1 wraps to 0: this returns an empty string and the other the whole text.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n') + 1);
}

std::string afterFirstLine(const std::string& text)
{
    return text.substr(text.find('\n') + 1);
}

struct Verdict {
    std::string state;
    std::string body;
    bool wholeTextRead;
};

Verdict readWith(bool authentication, const std::string& text)
{
    DigestSwitches switches(authentication, false);
    Message message;
    const char* end = message.readFromString(text.c_str());
    EXPECT_EQ(message.isRejected(), str(message.mDigestState) == "REJECTED");
    // The reader returns where it stopped, and comparing that with the end of the text tells
    // whether it consumed all of it.
    return {str(message.mDigestState), str(message.mBody), end == text.c_str() + text.size()};
}

TEST(Digest, AcceptsOnlyAnIntactTextSignedInItsFirstLine)
{
    const std::string good = signedMessage("print('hi')");
    const std::string rest = afterFirstLine(good);
    const std::string digestLine = firstLine(good);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(digestLine.rfind("@TR>MD5:", 0), 0U);

    // Several cases keep the digest line and change what it covers; others drop, empty, rename or
    // move that line. An unsigned line in front of a good text must be refused as well, or content
    // could be added ahead of the digest.
    const struct {
        const char* what;
        std::string text;
        const char* state;
    } cases[] = {
        {"intact", good, ""},
        {"tampered body", replaceOnce(good, "print('hi')", "print('ho')"), "REJECTED"},
        {"tampered header", replaceOnce(good, "Color:red", "Color:blue"), "REJECTED"},
        {"tampered type", replaceOnce(good, "Type:Vorlang", "Type:Debug"), "REJECTED"},
        {"missing digest line", rest, "REJECTED"},
        {"empty digest", "@TR>MD5:\n" + rest, "REJECTED"},
        {"digest line not first", firstLine(rest) + digestLine + afterFirstLine(rest), "REJECTED"},
        {"lines put in front of the digest", "Response-Request:Result Error\n" + good, "REJECTED"},
        {"only the other digest name", replaceOnce(good, "@TR>MD5:", "@TR>Digest:"), "REJECTED"},
        {"other digest name in front", "@TR>Digest:x\n" + good, "REJECTED"},
        {"digest of other bytes", digestLine + replaceOnce(rest, "Serial-Number:7", "Serial-Number:8"), "REJECTED"},
        {"digest line in lower case", replaceOnce(good, "@TR>MD5:", "@tr>md5:"), "REJECTED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Verdict on = readWith(true, c.text);
        EXPECT_EQ(on.state, c.state);
        // A refused message is still read to its end.
        EXPECT_TRUE(on.wholeTextRead);
        EXPECT_EQ(on.body.empty(), false);
        // With authentication off the same text is marked but not refused, and its body must match
        // the one read before.
        const Verdict off = readWith(false, c.text);
        EXPECT_EQ(off.state, "NODIGEST");
        EXPECT_EQ(off.body, on.body);
    }
}

TEST(Digest, EachMessageOfATextIsSignedOnItsOwn)
{
    const std::string first = signedMessage("one");
    const std::string second = signedMessage("two");
    const std::string text = first + "\n" + second;
    DigestSwitches switches(true, false);
    Message a;
    // The first read returns the place where the second message starts. The first digest must
    // cover its own message alone, or the text after it would spoil the match.
    const char* next = a.readFromString(text.c_str());
    Message b;
    b.readFromString(next);
    EXPECT_EQ(str(a.mDigestState), "");
    EXPECT_EQ(str(a.mBody), "one");
    EXPECT_EQ(str(b.mDigestState), "");
    EXPECT_EQ(str(b.mBody), "two");
}

std::string textFromProcess(const testsupport::ChildProcess::Environment& environment)
{
    testsupport::ChildProcess child({WIRE_HELPER, "run()"}, environment);
    EXPECT_TRUE(child.Started());
    // Starting at -1 keeps an exit code that was not filled in from passing as 0.
    int exitCode = -1;
    const std::string text = child.Finish(&exitCode);
    EXPECT_EQ(exitCode, 0);
    return text;
}

TEST(Digest, AnotherProcessOfTheSameUserIsAcceptedAndAnotherKeyIsNot)
{
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string sameUser = textFromProcess({{"HOME", std::string(home)}});
    const std::string otherHome = std::string(home) + "/other";
    // An existing folder from an earlier run is fine, hence EEXIST. The helper run with this HOME
    // signs with another key, so its text has the right form but the wrong digest.
    ASSERT_TRUE(mkdir(otherHome.c_str(), 0700) == 0 || errno == EEXIST);
    const std::string otherKey = textFromProcess({{"HOME", otherHome}});
    ASSERT_EQ(sameUser.rfind("@TR>MD5:", 0), 0U);
    ASSERT_EQ(otherKey.rfind("@TR>MD5:", 0), 0U);

    const Verdict accepted = readWith(true, sameUser);
    EXPECT_EQ(accepted.state, "");
    EXPECT_EQ(accepted.body, "run()");
    EXPECT_EQ(readWith(true, otherKey).state, "REJECTED");
    EXPECT_EQ(readWith(false, otherKey).state, "NODIGEST");
}

}  // namespace

namespace {

// The digest is taken over pieces in place: however a text is cut, it is the same.
TEST(Digest, PiecesSignAsTheJoinedText)
{
    const std::string text = "@TR>Target:b\nContent-Length:5\n\nhello";
    const SoString whole = TressilTalkUtils::getMD5(text.data(), static_cast<long>(text.size()));
    ASSERT_GT(whole.length(), 0);
    // The text has 36 bytes. Cuts at 0 and 36 leave one piece empty, and the cut at 18 falls
    // inside a header line.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), text.size() / 2, text.size()}) {
        SCOPED_TRACE(cut);
        const TressilTalkUtils::DigestPiece pieces[]
            = {{text.data(), static_cast<long>(cut)}, {text.data() + cut, static_cast<long>(text.size() - cut)}};
        EXPECT_EQ(str(TressilTalkUtils::getMD5(pieces, 2)), str(whole));
    }
    // Leaving out the last byte must change the digest, which rules out a result that ignores its
    // input.
    EXPECT_NE(str(TressilTalkUtils::getMD5(text.data(), static_cast<long>(text.size()) - 1)), str(whole));
}

}  // namespace
