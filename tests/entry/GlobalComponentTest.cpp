/*
 * Calls the script-visible globals with script text and checks what the host does in answer.
 * Script goes in through Run and Eval, and the messages it causes come back from a recorder by
 * type and in the order they were sent. The total count is often checked beside the typed list, so
 * an extra message of another type also fails the test. The last test goes past the script and
 * calls the component directly with a member id.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "AutomationFixture.h"
#include "AutomationMembers.h"
#include "FailingTressilTalkListener.h"
#include "GlobalLiveComponent.h"
#include "VlCore/Array.h"
#include "VlCore/Variant.h"
#include "VlScript/Engine.h"
#include "VlScript/LiveAPI.h"
#include "nql/GNS.h"
#include "tvn/Command.h"

namespace entrytest {
namespace {

using GlobalComponentTest = AutomationTest;

// Copies the message's numbers into a vector, which gtest can compare as a whole and print when it
// differs. The iterators do not convert to int32_t, so the braces pick the vector's range
// constructor, not a list of two elements.
std::vector<std::int32_t> ValuesOf(LT::MVR::MVRProgressMessage const& message)
{
    return {std::begin(message.mValues), std::end(message.mValues)};
}

TEST_F(GlobalComponentTest, AppAndDocumentAreTheSameObjectsOnEveryRead)
{
    // The variables made here are read by the later Eval calls, so a failed run ends the test at
    // once.
    ASSERT_EQ(Run("var firstApp = app, firstDocument = document;"), VN::kResult_Success);
    EXPECT_EQ(Eval("firstApp === app && firstDocument === document && app === app && app !== document"), "true");
    // The globals cannot be written over.
    EXPECT_NE(Eval(ErrorNumberOf("app = 1")), "none");
    // Some error is enough here; its number is left open. The line after shows that the refused
    // assignments left both objects in place.
    EXPECT_NE(Eval(ErrorNumberOf("document = 1")), "none");
    EXPECT_EQ(Eval("firstApp === app && firstDocument === document"), "true");
    EXPECT_EQ(Eval("String(app) + ' ' + String(document)"), "[object Application] [object Document]");
}

TEST_F(GlobalComponentTest, ProgressStatusBroadcastsItsTextAndFiveNumbersInOrder)
{
    // typeof turns a call without a return value into the text "undefined", which Eval can hand
    // back for comparison.
    EXPECT_EQ(Eval("typeof VZProgressStatus('step', 1, 2, 3, 4, 5)"), "undefined");
    auto const messages = station.Of<LT::MVR::MVRProgressMessage>();
    ASSERT_EQ(station.Count(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->mText, u"step");
    EXPECT_EQ(ValuesOf(*messages[0]), (std::vector<std::int32_t> {1, 2, 3, 4, 5}));
}

TEST_F(GlobalComponentTest, AnalysisCompletedLogsAndBroadcastsOnlyAFinishedAnalysis)
{
    // The completion code 7 is expected in the log as text, after the fixed message.
    host::HostLog::Entry const logLine {
        "LT::Logger::LoggingUtility::Log", {"Vantimer:: Content Analysis Completed Message Received", "7"}};
    // A first argument of 0 means not finished: the call is logged, but nothing is broadcast.
    Eval("VZAnalysisCompleted(0, 7)");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf(logLine.call), std::vector<host::HostLog::Entry> {logLine});
    EXPECT_EQ(station.Count(), 0u);

    Eval("VZAnalysisCompleted(1, 7)");
    // The log is not cleared between the calls, so the second call brings the count to two.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf(logLine.call).size(), 2u);
    auto const messages = station.Of<LT::MVR::MVRAnalysisCompletedMessage>();
    ASSERT_EQ(station.Count(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->mValue, 7);
}

TEST_F(GlobalComponentTest, PlainCallbacksBroadcastTheirMessage)
{
    // Four calls give four messages in total and one of each type, so no call broadcasts twice or
    // under another's type.
    Eval("VZHasStarted(); VZCanceledManual(); VZAlreadyBusyManual(); SrdLabelFaceStatus(2)");
    ASSERT_EQ(station.Count(), 4u);
    EXPECT_EQ(station.Of<LT::MVR::MVRHasLaunched>().size(), 1u);
    EXPECT_EQ(station.Of<LT::MVR::MVRCanceledManual>().size(), 1u);
    EXPECT_EQ(station.Of<LT::MVR::MVRAlreadyBusy>().size(), 1u);
    auto const faces = station.Of<NQL::SRDLabelFaceStatusMessage>();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->mStatus, 2);
}

TEST_F(GlobalComponentTest, MissingArgumentsReadAsEmptyTextAndZero)
{
    EXPECT_EQ(Eval("typeof VZProgressStatus('step', 1)"), "undefined");
    EXPECT_EQ(Eval("typeof VZProgressStatus()"), "undefined");
    // The leading 1 has to stay, since a missing first argument would read as 0 and suppress the
    // broadcast. Only the value after it is left out.
    Eval("VZAnalysisCompleted(1); SrdLabelFaceStatus()");

    auto const progress = station.Of<LT::MVR::MVRProgressMessage>();
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0]->mText, u"step");
    // The one number given keeps its place and the four missing ones become 0.
    EXPECT_EQ(ValuesOf(*progress[0]), (std::vector<std::int32_t> {1, 0, 0, 0, 0}));
    EXPECT_EQ(progress[1]->mText, u"");
    EXPECT_EQ(ValuesOf(*progress[1]), (std::vector<std::int32_t> {0, 0, 0, 0, 0}));
    auto const completed = station.Of<LT::MVR::MVRAnalysisCompletedMessage>();
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]->mValue, 0);
    auto const faces = station.Of<NQL::SRDLabelFaceStatusMessage>();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->mStatus, 0);
}

TEST_F(GlobalComponentTest, UserEventIsBroadcastOnlyWhileTheServiceHasNobodySignedIn)
{
    struct Case {
        char const* what;
        bool supported, running, signedIn;
        char const* call;
        std::vector<kelcore::UTF16String> broadcast;
    };
    // Only the first two rows broadcast. The number 42 arrives as text, and the second argument
    // 'extra' is ignored. The third row has the right service state but no event to send; each of
    // the last three changes one flag.
    std::vector<Case> const cases = {
        {"a number, nobody signed in", true, true, false, "GNSUserEventNotify(42)", {u"42"}},
        {"a text", true, true, false, "GNSUserEventNotify('signedOut', 'extra')", {u"signedOut"}},
        {"no argument", true, true, false, "GNSUserEventNotify()", {}},
        {"signed in", true, true, true, "GNSUserEventNotify('signedOut')", {}},
        {"service not running", true, false, false, "GNSUserEventNotify('signedOut')", {}},
        {"not supported", false, true, false, "GNSUserEventNotify('signedOut')", {}},
    };
    for (Case const& c : cases) {
        // A fresh recorder for each row starts its count at zero, where the fixture's station
        // would add up over the rows.
        TressilTalkStationRecorder recorder;
        NQL::GNS::SetState(c.supported, c.running, c.signedIn);
        EXPECT_EQ(Eval("typeof " + std::string(c.call)), "undefined") << c.what;
        std::vector<kelcore::UTF16String> events;
        for (auto const* message : recorder.Of<LT::ExternalSigninStatusChangeWhenProjectClosedMessage>())
            events.push_back(message->mEvent);
        EXPECT_EQ(events, c.broadcast) << c.what;
        // The total has to match as well, so a suppressed event may not show up as some other
        // message.
        EXPECT_EQ(recorder.Count(), c.broadcast.size()) << c.what;
    }
}

TEST_F(GlobalComponentTest, AFailingHostListenerReachesThePeerAsBadArgumentList)
{
    // The listener adds itself to the station in its constructor and throws on each message, so it
    // has to exist before the calls below.
    FailingTressilTalkListener failing;
    // The listener's C++ exception comes out as a script error that the script can catch. The next
    // call takes no argument and gives the same number, so the number does not depend on what was
    // passed.
    EXPECT_EQ(Eval(ErrorNumberOf("SrdLabelFaceStatus(2)")), "20");
    EXPECT_EQ(Eval(ErrorNumberOf("VZHasStarted()")), "20");
}

TEST_F(GlobalComponentTest, AnIdOutsideTheTableDoesNothing)
{
    constexpr std::int32_t kUnknownID = TVN::FourCharCode("zzzz");
    VN::GlobalLiveComponent* const globals = new VN::GlobalLiveComponent;
    VlCore::Array const arguments;
    VlCore::Variant result;
    // A copy of the fresh result, kept to show that the call leaves the result's type alone.
    VlCore::Variant const untouched = result;
    VlCore::Error error;
    // Emptied first so that the check for no entries covers just the direct call.
    host::HostLog::Instance().Clear();

    VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
    ASSERT_NE(engine, nullptr);
    VlCore::LiveObject* const global = engine->getLiveAPI()->getGlobal();
    // An unknown id counts as success, not as an error: no result, no message and no log entry.
    EXPECT_EQ(globals->call(*global, kUnknownID, arguments, result, &error), VN::kMemberSucceeded);
    EXPECT_EQ(result.getType(), untouched.getType());
    EXPECT_EQ(station.Count(), 0u);
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
    globals->release();
}

}  // namespace
}  // namespace entrytest
