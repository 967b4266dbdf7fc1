// Launch parameters handed over for real: this process launches the registered peer
// through the messaging facade, the peer sets up its messaging as a launched
// application and reports the options it was given.
#include "BaseInterAppStream.h"
#include "RegistryDatabase.h"
#include "RegistryTestSupport.h"
#include "TressilTalk.h"
#include "TressilTalkEndpointServices.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkLaunchParameters.h"
#include "TressilTalkLauncher.h"
#include "TressilTalkMessage.h"
#include "UtcClock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace registry_test;
using VlObjects::TressilTalk;

const char* const kPeer = "peer-1.0";
const char* const kFlag = "peer-1.0#haslaunchparams";
const char* const kOwn = "host-1.0";

class LaunchHandOverTest : public ::testing::Test {
protected:
    // One set-up of the messaging for the program: after a shut-down a process has no
    // registry connector any more.
    static void SetUpTestSuite()
    {
        database = new RegistryDatabase();
        database->fill();
        TressilTalk::Message::setAuthentication(true);
        TressilTalk::Message::setCreateDigest(true);
        ASSERT_TRUE(TressilTalk::InitTerm::init(SoString(kOwn), true));
        main = new TressilTalk(kOwn, nullptr, true, nullptr);
    }

    static void TearDownTestSuite()
    {
        TressilTalk::InitTerm::exit();
        delete database;
        database = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(VlObjects::TressilTalkConnector::get(), nullptr);
        ASSERT_TRUE(VlObjects::TressilTalkConnector::get()->isGood());
        setenv("REGISTRY_PEER_MESSAGING", kPeer, 1);
        // A peer that was handed nothing gives up soon instead of after minutes.
        setenv("REGISTRY_PEER_WAIT_SECONDS", "5", 1);
    }

    void TearDown() override
    {
        for (unsigned long pid : launched)
            stop(pid);
        vnos::UtcClock::clearVirtual();
        unsetenv("REGISTRY_PEER_MESSAGING");
        unsetenv("REGISTRY_PEER_WAIT_SECONDS");
    }

    unsigned long launch(const char* target, const char* params)
    {
        EXPECT_TRUE(TressilTalk::launchTarget(SoString(target), SoString(params), 0, nullptr)) << target;
        const unsigned long pid = VlObjects::TressilTalkConnector::get()->getProcessID(SoString(target));
        if (pid != 0)
            launched.push_back(pid);
        return pid;
    }

    // Stops a launched peer and waits until the registry no longer counts it running.
    static void stop(unsigned long pid)
    {
        kill(static_cast<pid_t>(pid), SIGKILL);
        for (int attempt = 0; attempt < 1000 && TressilTalkUtils::Launcher::isProcessRunning(pid); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Pumps this process's endpoints until done() holds, for at most ten seconds.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            TressilTalk::pump(TressilTalk::kBoth, nullptr);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static bool flagHeld() { return !TressilTalkUtils::EndpointServices::get().canOpen(SoString(kFlag)); }

    // What the peer with that id reported as its launch options; empty until it did.
    std::string optionsOf(unsigned long pid) const
    {
        std::ifstream in(database->root + "/" + std::to_string(pid) + ".options");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool reported(unsigned long pid) const
    {
        struct stat status;
        return stat((database->root + "/" + std::to_string(pid) + ".options").c_str(), &status) == 0;
    }

    static RegistryDatabase* database;
    static TressilTalk* main;
    std::vector<unsigned long> launched;
};

RegistryDatabase* LaunchHandOverTest::database = nullptr;
TressilTalk* LaunchHandOverTest::main = nullptr;

TEST_F(LaunchHandOverTest, TheLaunchedPeerReadsItsParametersAndTheFlagIsGivenUp)
{
    const struct {
        const char* target;
        const char* params;
        const char* options;
    } cases[] = {
        {"peer-1.0", "-mode handed", "-specifier peer-1.0 -nostartupscreen -mode handed"},
        // Line breaks stay in the parameters and out of the notice's comment line.
        {"peer_2-1.0", "-a 1\nalert(1)", "-specifier peer_2-1.0 -nostartupscreen -instance 2 -a 1\nalert(1)"},
    };
    for (const auto& c : cases) {
        const unsigned long pid = launch(c.target, c.params);
        ASSERT_GT(pid, 0u) << c.target;
        EXPECT_TRUE(flagHeld()) << c.target;
        ASSERT_TRUE(pumpUntil([&] { return reported(pid); })) << c.target;
        EXPECT_EQ(optionsOf(pid), c.options);
        EXPECT_TRUE(Specifier(c.target, false).isRunning());
        // The peer's endpoint acknowledges the notice, which ends the hand-over.
        EXPECT_TRUE(pumpUntil([] { return !flagHeld(); })) << c.target;
        EXPECT_EQ(main->getNumberOfHandlers(), 0) << c.target;
        stop(pid);
    }
}

TEST_F(LaunchHandOverTest, ANoticeNobodyAnswersTimesOutAndTheFlagIsGivenUp)
{
    // A peer without messaging never takes its parameters.
    unsetenv("REGISTRY_PEER_MESSAGING");
    ASSERT_GT(launch(kPeer, "-mode unanswered"), 0u);
    EXPECT_TRUE(flagHeld());
    // Past the life of every launch message, even one the queue has retried all along.
    const std::uint64_t later = static_cast<std::uint64_t>(std::time(nullptr)) + 2082844800ULL + 700;
    vnos::UtcClock::setVirtual({later, 0});
    EXPECT_TRUE(pumpUntil([] { return !flagHeld(); }));
    EXPECT_TRUE(pumpUntil([] { return main->getNumberOfHandlers() == 0; }));
}

TEST_F(LaunchHandOverTest, AnAcknowledgedProcessMessageWithdrawsTheNotice)
{
    // This test answers for a peer that never sets up its messaging.
    unsetenv("REGISTRY_PEER_MESSAGING");
    const unsigned long pid = launch(kPeer, "-mode acknowledged");
    ASSERT_GT(pid, 0u);
    EXPECT_EQ(main->getNumberOfHandlers(), 4);
    const SoString own = TressilTalkUtils::getLaunchProcessEndpointName(SoString(kPeer), pid);
    std::unique_ptr<BaseInterAppStream> stream(TressilTalkUtils::EndpointServices::get().openLocalStream(own));
    ASSERT_TRUE(stream);
    ASSERT_TRUE(pumpUntil([&] { return stream->messagePending(); }));
    ASSERT_TRUE(stream->receive());
    TressilTalk::Message handed;
    handed.readFromString(stream->getMessages().text());
    EXPECT_EQ(str(handed.mBody), "-specifier peer-1.0 -nostartupscreen -mode acknowledged");

    TressilTalk::Message ack;
    ack.mTarget = handed.mSender;
    ack.mSender = own;
    ack.mType.assign("Received");
    ack.mSerialNumber = handed.mSerialNumber;
    ack.mReceivedSerial = handed.mSerialNumber;
    SoString text;
    ASSERT_TRUE(ack.writeToString(text));
    ASSERT_TRUE(stream->send(handed.mSender, text));
    EXPECT_TRUE(pumpUntil([] { return !flagHeld() && main->getNumberOfHandlers() == 0; }));
}

TEST_F(LaunchHandOverTest, ClearedOptionsAreNotHandedOver)
{
    const unsigned long pid = launch(kPeer, "-noparam");
    ASSERT_GT(pid, 0u);
    EXPECT_FALSE(flagHeld());
    EXPECT_EQ(main->getNumberOfHandlers(), 0);
    ASSERT_TRUE(pumpUntil([&] { return reported(pid); }));
    EXPECT_EQ(optionsOf(pid), "");
}

}  // namespace
