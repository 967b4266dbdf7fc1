/*
 * Checks how a process's messaging context comes into being and goes away: through InitTerm::init,
 * run synchronously or on a thread of its own, or through constructing the main endpoint with no
 * init call. The fixture turns off its own set-up, so a test meets the empty state first and picks
 * its way in. Most checks look at the context with peekCurrentContext and at the name or timing
 * text the set-up left behind. The last tests use the finished set-up to try launching targets and
 * switching connectors, chiefly the cases that must be refused without changing anything.
 */
#include "EndpointFixture.h"
#include "TressilTalkConnector.h"
#include "TressilTalkSetupThread.h"
#include "TressilTalkThread.h"

namespace {

class SetupTest : public EndpointTest {
protected:
    // The tests need this to be false: init returns false when a context already exists, so a
    // set-up made by the fixture would fail their first assertion.
    bool setUpMessaging() const override { return false; }

    // Peeks instead of calling getSharedContext, which would wait for a running set-up and so
    // change what is observed. Without a context the result is "", which fails the caller's check
    // instead of dereferencing null.
    static std::string setupTime()
    {
        TressilTalkContext* context = TressilTalkContext::peekCurrentContext();
        return context != nullptr ? str(context->getThread()->getValueForKey(SoString("SETUPTIME"))) : "";
    }
};

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test must come first: the sizes are unsigned, so a 2-character text against a
    // 23-character end would wrap to a huge position and compare would throw std::out_of_range.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST_F(SetupTest, SynchronousSetUpCreatesTheContextAtOnce)
{
    ASSERT_TRUE(TressilTalk::InitTerm::init(SoString("tester-1.0"), true));
    ASSERT_NE(TressilTalkContext::peekCurrentContext(), nullptr);
    const std::string timing = setupTime();
    EXPECT_EQ(timing.compare(0, 7, "thread="), 0) << timing;
    EXPECT_TRUE(endsWith(timing, "ms, (synchronous setup)")) << timing;
    // Set up already: nothing new.
    TressilTalkContext* context = TressilTalkContext::peekCurrentContext();
    EXPECT_FALSE(TressilTalk::InitTerm::init(SoString("other-1.0"), true));
    EXPECT_EQ(TressilTalkContext::peekCurrentContext(), context);
    SoString text;
    TressilTalk::getDiagnostics(text, true);
    // 47 covers the title line and the rule under it, each with its newline (24 + 23), so the rest
    // of the diagnostics may vary.
    EXPECT_EQ(str(text).compare(0, 47, "TressilTalk Diagnostics\n----------------------\n"), 0) << str(text);
    EXPECT_TRUE(TressilTalk::InitTerm::exit());
    EXPECT_EQ(TressilTalkContext::peekCurrentContext(), nullptr);
    EXPECT_FALSE(TressilTalk::InitTerm::exit());
}

TEST_F(SetupTest, TheOwnNameIsKnownOnceTheSetUpReturns)
{
    // A launched application names its main endpoint at once; the name it asks for must be
    // the one the set-up took, even when its first choice was taken already.
    const struct {
        bool synchronous;
        const char* taken;
        const char* own;
    } cases[] = {
        {true, nullptr, "tester-1.0"},
        {false, nullptr, "tester-1.0"},
        {true, "tester-1.0#thread", "tester_1-1.0"},
    };
    for (const auto& c : cases) {
        // The port has to be held before init runs, and it stays held until the end of this pass.
        // With "tester-1.0#thread" occupied, the set-up moves on from "tester-1.0" to
        // "tester_1-1.0".
        std::unique_ptr<BaseInterAppStream> taken = c.taken != nullptr ? open(c.taken) : nullptr;
        ASSERT_TRUE(TressilTalk::InitTerm::init(SoString("tester-1.0"), c.synchronous));
        const std::string own = str(TressilTalk::getSharedAppName());
        EXPECT_EQ(own, c.own) << c.synchronous;
        auto* main = new TressilTalk(own.c_str(), nullptr, true, nullptr);
        EXPECT_EQ(str(main->getAppName()), c.own);
        delete main;
        // A context made by init outlives the main endpoint, so exit still finds something to take
        // down and returns true. Compare the test where the endpoint itself made the context.
        EXPECT_TRUE(TressilTalk::InitTerm::exit());
    }
}

TEST_F(SetupTest, SetUpOnItsOwnThreadIsWaitedForByTheFirstLookup)
{
    ASSERT_TRUE(TressilTalk::InitTerm::init(SoString("tester-1.0"), false));
    // The lookup waits for the set-up thread, so a context is there afterwards.
    TressilTalkContext* context = TressilTalk::getSharedContext();
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(VlObjects::TressilTalkSetupThread::isSetupThreadRunning());
    EXPECT_EQ(str(TressilTalk::getSharedAppName()), "tester-1.0");
    const std::string timing = setupTime();
    // Either ending is accepted, because the test does not control which of the two a threaded
    // set-up records.
    EXPECT_TRUE(timing.find("ms, left=") != std::string::npos || timing.find("ms, lost=") != std::string::npos)
        << timing;
    EXPECT_FALSE(TressilTalk::pump(TressilTalk::kBoth, nullptr));
}

TEST_F(SetupTest, InvalidNameSetsNothingUp)
{
    // After a refused name there is no context at all, and the lookup and the pump must cope with
    // that by returning null and false.
    EXPECT_FALSE(TressilTalk::InitTerm::init(SoString(std::string(300, 'a').c_str()), true));
    EXPECT_EQ(TressilTalkContext::peekCurrentContext(), nullptr);
    EXPECT_EQ(TressilTalk::get(nullptr), nullptr);
    EXPECT_FALSE(TressilTalk::pump(TressilTalk::kBoth, nullptr));
}

TEST_F(SetupTest, MainEndpointCreatedFirstSetsUpAndTakesItsContextAlong)
{
    auto* main = new TressilTalk("tester-1.0", nullptr, true, nullptr);
    TressilTalkContext* context = TressilTalkContext::peekCurrentContext();
    ASSERT_NE(context, nullptr);
    // The constructor must register the endpoint as the main one, so that a null name and its own
    // name both lead to the same object.
    EXPECT_EQ(context->getMainInstance(), main);
    EXPECT_EQ(TressilTalk::get(nullptr), main);
    EXPECT_EQ(TressilTalk::get(SoString("tester-1.0"), nullptr), main);
    SoString out;
    main->appendDiagnostics(out, SoString(""));
    EXPECT_EQ(str(out).find("/tester-1.0;1;tester-1.0;(main, init() hasn't been called);\n"), 0u) << str(out);
    // No init call was made here, so the context belongs to the endpoint's life: deleting the
    // endpoint must remove it as well.
    delete main;
    EXPECT_EQ(TressilTalkContext::peekCurrentContext(), nullptr);
}

TEST_F(SetupTest, LaunchingRefusesOverlongTargetsAndAnswersRunningOnesAtOnce)
{
    ASSERT_TRUE(TressilTalk::InitTerm::init(SoString("tester-1.0"), true));
    auto* main = new TressilTalk("tester-1.0", nullptr, true, nullptr);
    // The open thread port alone makes "running-1.0" count as running. Launching it then succeeds
    // at once and leaves nothing in the outgoing queue.
    std::unique_ptr<BaseInterAppStream> running = open("running-1.0#thread");
    const std::string longTarget(257, 'a');
    EXPECT_FALSE(TressilTalk::launchTarget(SoString(longTarget.c_str()), SoString(), 0, nullptr));
    EXPECT_TRUE(TressilTalk::launchTarget(SoString("running-1.0"), SoString(), 0, nullptr));
    EXPECT_FALSE(main->outgoingMessagePending());
    // An endpoint of this very process is never launched.
    EXPECT_FALSE(TressilTalk::launchTarget(SoString("tester-1.0"), SoString(), 0, nullptr));
    // Without a registry nothing is launched, and its launch entry goes again.
    EXPECT_FALSE(TressilTalk::launchTarget(SoString("absent-1.0"), SoString(), 0, nullptr));
    EXPECT_EQ(str(TressilTalk::Thread::getPingValue(SoString("LAUNCHPARAMS:absent-1.0"))), "");
}

TEST_F(SetupTest, ConnectorChoiceKeepsWhatIsThereWhenNothingBetterCanBeMade)
{
    ASSERT_TRUE(TressilTalk::InitTerm::init(SoString("tester-1.0"), true));
    VlObjects::TressilTalkConnector* before = VlObjects::TressilTalkConnector::get();
    // The null check guards getName(), so having no connector counts as not having XRD. When XRD
    // is in use, asking for "default" must succeed and leave the same object in place.
    const bool haveXrd = before != nullptr && before->getName().compare("XRD") == 0;
    // The connector in use is kept; an unknown kind is refused and changes nothing.
    EXPECT_EQ(
        TressilTalk::useConnector(SoString("default")), haveXrd || VlObjects::TressilTalkConnector::get() != before);
    if (haveXrd) {
        EXPECT_EQ(VlObjects::TressilTalkConnector::get(), before);
    }
    // Read again because "default" may have installed another connector; the refused kind must
    // leave whichever one is current now.
    before = VlObjects::TressilTalkConnector::get();
    EXPECT_FALSE(TressilTalk::useConnector(SoString("NOSUCHKIND")));
    EXPECT_EQ(VlObjects::TressilTalkConnector::get(), before);
    EXPECT_FALSE(TressilTalk::importFromConnector(SoString("NOSUCHKIND")));
    EXPECT_EQ(str(TressilTalk::getConnectorConfig(SoString("NOSUCHKIND"), SoString("tester"))), "");
}
