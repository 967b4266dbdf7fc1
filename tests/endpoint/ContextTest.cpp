/*
 * Tests the object that hands out serial numbers and lists the endpoints of a process. The fixture
 * skips the usual messaging set-up, so a test makes its own context and, where it needs endpoints,
 * makes that context current before constructing them. The serial counter outlives a single
 * context, so expected numbers depend on what ran earlier in the process.
 */
#include "EndpointFixture.h"
#include "TressilTalkThread.h"

#include <cstring>

namespace {

class ContextTest : public EndpointTest {
protected:
    // False keeps SetUp from calling InitTerm::init, so the test decides which context is current.
    bool setUpMessaging() const override { return false; }
    void TearDown() override
    {
        // Comes before the base class shuts messaging down, as tests that make a context current
        // do not delete it themselves.
        TressilTalkContext::setCurrentContext(nullptr);
        EndpointTest::TearDown();
    }
};

// Gives the text from the first occurrence of path up to the newline, or an empty string when path
// does not occur. Without a newline, find yields npos and substr runs to the end.
std::string line(const std::string& text, const char* path)
{
    const std::size_t at = text.find(path);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

}  // namespace

// Declared first: the first serial of the process is 1.
TEST_F(ContextTest, SerialsStartAtOneRiseAndAreNeverReissuedByLaterContexts)
{
    auto* first = new TressilTalkContext(SoString("alpha-1.0"));
    EXPECT_EQ(first->getNextSerialNumber(), 1UL);
    EXPECT_EQ(first->getNextSerialNumber(), 2UL);
    delete first;
    // A context made afterwards must not hand out 1 or 2 again: replies to them may still come.
    TressilTalkContext later(SoString("beta-1.0"));
    // The first context gave out two numbers, so the third of the process is due.
    EXPECT_EQ(later.getNextSerialNumber(), 3UL);
}

TEST_F(ContextTest, MakingAnotherContextCurrentTakesOverEndpointsMainAndTheLargerCounter)
{
    auto* first = new TressilTalkContext(SoString("alpha-1.0"));
    TressilTalkContext::setCurrentContext(first);
    // The third argument true makes this the endpoint that getMainInstance returns.
    auto* main = new TressilTalk("alpha-1.0", nullptr, true, nullptr);
    auto* other = new TressilTalk("alpha-1.0#side", nullptr, false, nullptr);
    for (int i = 0; i < 5; ++i)
        first->getNextSerialNumber();
    const unsigned long next = first->peekNextSerialNumber();

    auto* second = new TressilTalkContext(SoString("beta-1.0"));
    TressilTalkContext::setCurrentContext(second);
    EXPECT_EQ(TressilTalkContext::peekCurrentContext(), second);
    EXPECT_EQ(second->getNumberOfInstances(), 2);
    EXPECT_EQ(second->getMainInstance(), main);
    // A lower bound is enough: what counts is that no number already handed out comes again.
    EXPECT_GE(second->getNextSerialNumber(), next);
    EXPECT_EQ(main->getContext(), second);
    // Dropping the current context deletes the endpoints it still lists.
    TressilTalkContext::setCurrentContext(nullptr);
    EXPECT_EQ(TressilTalkContext::peekCurrentContext(), nullptr);
    (void)other;
}

TEST_F(ContextTest, LookupsByIndexAndExactName)
{
    TressilTalkContext* context = new TressilTalkContext(SoString("alpha-1.0"));
    TressilTalkContext::setCurrentContext(context);
    auto* endpoint = new TressilTalk("alpha-1.0-en_us", nullptr, false, nullptr);
    EXPECT_EQ(context->getNthInstance(0), endpoint);
    // The single endpoint has index 0, so -1 and 1 lie just outside the range on either side.
    EXPECT_EQ(context->getNthInstance(-1), nullptr);
    EXPECT_EQ(context->getNthInstance(1), nullptr);
    EXPECT_EQ(context->findInstance(SoString("alpha-1.0-en_us")), endpoint);
    // Near misses: other case, name without language, added suffix, added instance number.
    for (const char* near : {"Alpha-1.0-en_us", "alpha-1.0", "alpha-1.0-en_us#x", "alpha_1-1.0-en_us"})
        EXPECT_EQ(context->findInstance(SoString(near)), nullptr) << near;
    delete endpoint;
    EXPECT_EQ(context->getNumberOfInstances(), 0);
}

TEST_F(ContextTest, DiagnosticsShowTheNextSerialPlusOneAndTheSwitches)
{
    TressilTalkContext context(SoString("alpha-1.0"));
    // Earlier tests may have used up numbers, so the counter is raised to at least 5 and the
    // expected value computed from it. At 5 the diagnostics show 6.
    while (context.peekNextSerialNumber() < 5)
        context.getNextSerialNumber();
    const unsigned long shown = context.peekNextSerialNumber() + 1;
    context.setLogging(true);
    SoString out;
    context.appendDiagnostics(out, SoString("/r"));
    const std::string text = str(out);
    EXPECT_EQ(text.find("/r/context;1;Info;;\n"), 0u);
    EXPECT_EQ(
        line(text, "/r/context/nextsnr"), "/r/context/nextsnr;0;Next serial number;" + std::to_string(shown) + ";");
    EXPECT_EQ(line(text, "/r/context/logging"), "/r/context/logging;0;Logging:;ON;");
    EXPECT_EQ(line(text, "/r/context/version"), "/r/context/version;0;Version;2.0;");
    EXPECT_EQ(line(text, "/r/context/messages/version"), "/r/context/messages/version;0;Message Version;2.05;");
    // An empty result from line means that no group entry was written.
    EXPECT_EQ(line(text, "/r/context/group"), "");
}

TEST_F(ContextTest, AppSpecifierComesFromTheMainEndpointElseTheThread)
{
    TressilTalkContext* context = new TressilTalkContext(SoString("alpha-1.0"));
    TressilTalkContext::setCurrentContext(context);
    // Before its stream is open the thread gives no specifier; afterwards its own, without "#thread".
    for (int i = 0; i < 200 && context->getThread()->getSpecifier().length() == 0; ++i)
        VlObjects::Thread::sleep(5);
    // With no main endpoint the thread's name is used. The loop above gives it 200 tries of 5 ms,
    // about one second, to appear.
    EXPECT_EQ(str(context->getAppSpecifier()), "alpha-1.0");
    auto* main = new TressilTalk("gamma-2.0#suffix", nullptr, true, nullptr);
    EXPECT_EQ(str(context->getAppSpecifier()), "gamma-2.0");
    delete main;
    EXPECT_EQ(context->getMainInstance(), nullptr);
}
