// Messages with very many custom headers: reading, copying and rendering them takes time
// in proportion to their number, a forged one costs no more than its digest, and one with
// more headers than the limit is refused whole.
#include "MessagingTestSupport.h"
#include "TressilTalkIdentity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace messaging_test;
using VlObjects::SoString;

// Far more than the linear work needs, far less than the quadratic work took.
const double kGenerousSeconds = 5.0;
const long kManyHeaders = 50000;

std::string headerName(long i)
{
    return "H" + std::to_string(i);
}

// The text of a message from a to b with count custom headers H0..., each valued v<i>,
// signed in its first line when sign is set.
std::string messageText(long count, bool sign)
{
    std::string rest = "@TR>Version:2.05\nTarget:b\nSender:a\nType:Vorlang\nResponse-Request:Error\n";
    rest.reserve(static_cast<std::size_t>(count) * 16 + 128);
    for (long i = 0; i < count; ++i)
        rest += headerName(i) + ":v" + std::to_string(i) + "\n";
    rest += "Serial-Number:7\nContent-Length:4\n\nbody";
    if (!sign)
        return rest;
    const SoString digest = TressilTalkUtils::getMD5(rest.data(), static_cast<long>(rest.size()));
    return "@TR>MD5:" + str(digest) + "\n" + rest;
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HeaderVolume, ManyHeadersAreReadCopiedAndRenderedInLinearTime)
{
    DigestSwitches switches(true, false);
    const std::string text = messageText(kManyHeaders, true);
    Message message;
    std::unique_ptr<Message> copy;
    SoString diagnostics;
    SoString log;
    const struct {
        const char* what;
        std::function<void()> work;
    } steps[] = {
        {"read", [&] { message.readFromString(text.c_str()); }},
        {"copy", [&] { copy.reset(new Message(message)); }},
        {"diagnostics", [&] { message.appendDiagnostics(diagnostics, SoString("/in")); }},
        {"log", [&] { message.logToString("in", log, true); }},
    };
    for (const auto& step : steps)
        EXPECT_LT(secondsOf(step.work), kGenerousSeconds) << step.what;

    EXPECT_EQ(str(message.mDigestState), "");
    EXPECT_EQ(message.headerCount(), kManyHeaders);
    EXPECT_EQ(str(message.firstHeader()->mName), headerName(kManyHeaders - 1));
    EXPECT_EQ(str(message.getUserHeaderValue("H123")), "v123");
    EXPECT_EQ(str(message.mBody), "body");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->headerCount(), kManyHeaders);
    EXPECT_EQ(str(copy->firstHeader()->mName), "H0");
    const std::string last = "/in/msg7/headers/H49999;0;H49999;v49999;\n";
    EXPECT_NE(str(diagnostics).find(last), std::string::npos);
    EXPECT_NE(str(log).find("   H49999: v49999\n"), std::string::npos);

    // A repeated name keeps its last value and its place.
    const std::string repeated
        = text.substr(0, text.find("Serial-Number:")) + "H0:again\n" + text.substr(text.find("Serial-Number:"));
    DigestSwitches authenticationOff(false, false);
    Message again;
    EXPECT_LT(secondsOf([&] { again.readFromString(repeated.c_str()); }), kGenerousSeconds);
    EXPECT_EQ(again.headerCount(), kManyHeaders);
    EXPECT_EQ(str(again.getUserHeaderValue("H0")), "again");
    EXPECT_EQ(str(again.firstHeader()->mName), headerName(kManyHeaders - 1));
}

// Setting headers in bulk keeps the rules of setting them one by one.
TEST(HeaderVolume, BulkSetReplacesHeldAndRepeatedNames)
{
    Message message;
    message.setHeader("A", "1");
    const Message::HeaderText headers[] = {{"B", 1, "2", 1}, {"A", 1, "3", 1}, {"", 0, "x", 1}, {"B", 1, "4", 1}};
    message.setHeaders(headers, 4);
    EXPECT_EQ(headersOf(message), (Headers {{"B", "4"}, {"A", "3"}}));
}

// The digest is tested before any header is built: a forged message keeps what its refusal
// needs, its sender, serial and reply request, and nothing it would cost to store.
TEST(HeaderVolume, ForgedMessageCostsNoMoreThanItsDigest)
{
    DigestSwitches switches(true, false);
    const std::string text = messageText(kManyHeaders, false);
    Message message;
    const char* end = nullptr;
    EXPECT_LT(secondsOf([&] { end = message.readFromString(text.c_str()); }), kGenerousSeconds);
    EXPECT_TRUE(message.isRejected());
    EXPECT_EQ(end, text.c_str() + text.size());
    EXPECT_EQ(message.headerCount(), 0);
    EXPECT_EQ(str(message.mSender), "a");
    EXPECT_EQ(message.mSerialNumber, 7u);
    EXPECT_EQ(str(message.mResponseRequest), "Error");
}

// The limit holds whatever the digest switches say; the text after a refused message is
// read as usual.
TEST(HeaderVolume, MessageOverTheHeaderLimitIsRefusedWhole)
{
    const std::string next = messageText(1, true);
    for (const long count : {TressilTalkData::kMaxHeaderCount, TressilTalkData::kMaxHeaderCount + 1}) {
        const bool over = count > TressilTalkData::kMaxHeaderCount;
        const std::string text = messageText(count, true) + "\n" + next;
        for (const bool authentication : {true, false}) {
            SCOPED_TRACE(std::to_string(count) + (authentication ? " tested" : " untested"));
            DigestSwitches switches(authentication, false);
            Message message;
            const char* after = message.readFromString(text.c_str());
            EXPECT_EQ(message.isRefused(), over);
            EXPECT_FALSE(message.isRejected());
            EXPECT_EQ(message.headerCount(), over ? 0 : count);
            EXPECT_EQ(str(message.mBody), over ? "" : "body");
            // What the refusal is addressed with is still read.
            EXPECT_EQ(str(message.mSender), "a");
            EXPECT_EQ(message.mSerialNumber, 7u);
            ASSERT_EQ(after, text.c_str() + text.size() - next.size());
            Message following;
            following.readFromString(after);
            EXPECT_FALSE(following.isRefused());
            EXPECT_EQ(headersOf(following), (Headers {{"H0", "v0"}}));
        }
    }
}

}  // namespace
