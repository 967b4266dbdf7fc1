// A launched application fetching the parameters its launcher holds for it, over a
// transport the test stands in for.
#include "BaseInterAppStream.h"
#include "RegistryTestSupport.h"
#include "TressilTalkLaunchParameters.h"
#include "TressilTalkMessage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

namespace {

using namespace registry_test;
using VlObjects::TressilTalk;

// A stream holding at most one arrived block.
class HeldStream : public BaseInterAppStream {
public:
    // The block is the text of one message, ready to be received. An empty block makes a stream
    // that opens normally but never has a message.
    HeldStream(const SoString& name, const std::string& block) : BaseInterAppStream(name), mBlock(block) {}
    bool isGood() const override { return true; }
    bool send(const SoString&, const SoString&) const override { return false; }
    // Hands the block over once. It is emptied before it is appended, so a second call returns
    // false and messagePending agrees.
    bool receive() override
    {
        if (mBlock.empty())
            return false;
        std::string bytes = mBlock;
        mBlock.clear();
        return appendBlock(bytes);
    }
    bool messagePending() const override { return !mBlock.empty(); }
    // Answers at once whatever wait is asked for, so no test spends real time here.
    bool waitForMessage(long) const override { return !mBlock.empty(); }

private:
    std::string mBlock;
};

// Stands in for the endpoints of other processes and writes down which names are asked for and
// opened, in order. The tests can so check the way the parameters were looked for as well as the
// result.
class Transport : public FakeEndpointServices {
public:
    bool hasPingStream() override { return pingStream; }
    // A name that is served already cannot be opened, so false means that somebody holds it.
    // Putting the flag into served therefore plays a launcher with parameters waiting.
    bool canOpen(const SoString& name) override
    {
        asked.push_back(str(name));
        return served.count(str(name)) == 0;
    }
    BaseInterAppStream* openLocalStream(const SoString& name) override
    {
        opened.push_back(str(name));
        // A name without a block yields no stream at all, whereas one with an empty block yields a
        // stream on which nothing arrives. The tests rely on that difference to reach the queue.
        const auto found = blocks.find(str(name));
        return found != blocks.end() ? new HeldStream(name, found->second) : nullptr;
    }

    bool pingStream = true;
    std::set<std::string> served;
    std::map<std::string, std::string> blocks;
    std::vector<std::string> asked;
    std::vector<std::string> opened;
};

// Sets the switch that refuses messages without a valid digest for the scope.
class Authentication {
public:
    explicit Authentication(bool on) : mWas(TressilTalk::Message::getAuthentication())
    {
        TressilTalk::Message::setAuthentication(on);
    }
    // Puts back the value found at construction, so scopes can be nested: the inner one in the
    // last case returns to "not required", and the outer one to the setting from before the test.
    ~Authentication() { TressilTalk::Message::setAuthentication(mWas); }

private:
    bool mWas;
};

// A parameter message as a launcher writes it, without a digest line.
std::string messageText(const char* body)
{
    // The digest switch is shared by all messages, so its value is kept and put back once the text
    // is written. Restoring it any earlier would add the digest line that this message has to
    // lack.
    const bool digest = TressilTalk::Message::getCreateDigest();
    TressilTalk::Message::setCreateDigest(false);
    TressilTalk::Message message;
    // The target is the queue's name even where a test delivers the text at the process endpoint,
    // and it is accepted there too.
    message.mTarget.assign("app-1.0#launchparams");
    message.mSender.assign("launcher-1.0");
    message.mType.assign("LaunchParams");
    message.mBody.assign(body);
    SoString text;
    message.writeToString(text);
    TressilTalk::Message::setCreateDigest(digest);
    return str(text);
}

TEST(LaunchParameters, FetchedFromTheProcessEndpointThenTheQueue)
{
    // With no waiting time an endpoint that stays silent is given up at once, so the cases with
    // empty blocks do not delay the test.
    TressilTalkUtils::LaunchParameterWaits::set(0, 0);
    Authentication notRequired(false);
    const std::string flag = "app-1.0#haslaunchparams";
    // The process endpoint has the name and the process id but no version, while the flag and the
    // queue carry the version. None of them has the instance: "APP_2-1.0#x" below still asks for
    // the flag of app-1.0.
    const std::string process = "app#" + std::to_string(getpid());
    const std::string queue = "app-1.0#launchparams";
    // Starts with a value so that the first case shows a failed fetch clearing it.
    SoString params("stale");

    {
        Transport transport;
        transport.pingStream = false;
        EXPECT_FALSE(TressilTalkUtils::getLaunchParameters(SoString("app_2-1.0#x"), params));
        EXPECT_EQ(str(params), "");
        EXPECT_FALSE(TressilTalkUtils::getLaunchParameters(SoString(), params));
    }
    {
        // Nobody holds the flag: no launcher has parameters for us.
        Transport transport;
        // Having no parameters is a success, not a failure. The flag is the one name asked for,
        // and no endpoint is opened.
        EXPECT_TRUE(TressilTalkUtils::getLaunchParameters(SoString("APP_2-1.0#x"), params));
        EXPECT_EQ(transport.asked, std::vector<std::string> {flag});
        EXPECT_TRUE(transport.opened.empty());
    }
    {
        Transport transport;
        transport.served = {flag};
        transport.blocks[process] = messageText("-specifier app_2-1.0");
        EXPECT_TRUE(TressilTalkUtils::getLaunchParameters(SoString("app_2-1.0"), params));
        EXPECT_EQ(str(params), "-specifier app_2-1.0");
        // Once the process endpoint has delivered, the queue is not opened.
        EXPECT_EQ(transport.opened, std::vector<std::string> {process});
    }
    {
        // Nothing came to the process endpoint: the queue's parameters are taken.
        Transport transport;
        transport.served = {flag};
        transport.blocks[process] = "";
        transport.blocks[queue] = messageText("-queued");
        EXPECT_TRUE(TressilTalkUtils::getLaunchParameters(SoString("app-1.0"), params));
        EXPECT_EQ(str(params), "-queued");
        EXPECT_EQ(transport.opened, (std::vector<std::string> {process, queue}));
    }
    {
        // Announced but never sent, or sent without the digest we require.
        Transport transport;
        transport.served = {flag};
        transport.blocks[process] = "";
        transport.blocks[queue] = "";
        EXPECT_FALSE(TressilTalkUtils::getLaunchParameters(SoString("app-1.0"), params));
        // The message does arrive this time, but it has no digest. The result has to be false with
        // empty parameters, so nothing of the refused body gets through.
        transport.blocks[queue] = messageText("-forged");
        Authentication required(true);
        EXPECT_FALSE(TressilTalkUtils::getLaunchParameters(SoString("app-1.0"), params));
        EXPECT_EQ(str(params), "");
    }
    // The waits are shared by the whole program; left at zero they would apply to later tests as
    // well.
    TressilTalkUtils::LaunchParameterWaits::reset();
}

}  // namespace
