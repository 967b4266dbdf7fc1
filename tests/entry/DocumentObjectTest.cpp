/*
 * Runs short scripts through Eval and checks that the `document` object answers with the host's
 * version, paths and error texts. The methods share one piece of state, the text that
 * getErrorString reads back, so several checks depend on which call ran just before them.
 * Recorders, failing listeners and the host's log show whether a call reached the host or stopped
 * at its arguments. The last tests hold the object's method table to a fixed list and check the
 * texts for missing arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>

#include "AutomationFixture.h"
#include "DocumentLiveObject.h"
#include "FailingTressilTalkListener.h"
#include "ScriptObjectImpl.h"
#include "kelcore/config/Localizer.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/ActionResults.h"
#include "tvn/Application.h"
#include "tvn/DocumentManager.h"

namespace entrytest {
namespace {

using kelcore::utility::UTF16toStdString;

// Read at run time: the texts are built when their libraries load.
std::string SuccessText()
{
    return UTF16toStdString(LT::kScriptActionResultSuccess);
}
std::string BadArgumentText()
{
    return UTF16toStdString(KVR::Engine::kBadArgumentString);
}

using DocumentObjectTest = AutomationTest;

TEST_F(DocumentObjectTest, GetErrorStringGivesWhatTheCallBeforeLeftAndChangesNothing)
{
    EXPECT_EQ(Eval("document.getErrorString()"), "");  // nothing called yet
    // Both calls run in one script. The success text comes from getBuildNumber, since the check
    // above found the string empty before it.
    EXPECT_EQ(Eval("document.getBuildNumber(); document.getErrorString()"), SuccessText());
    EXPECT_EQ(Eval("document.getErrorString('ignored')"), SuccessText());

    {
        // The listener works for as long as it lives, so the inner block limits the failure to the
        // one call in it.
        FailingTressilTalkListener failing;
        EXPECT_EQ(Eval(ErrorNumberOf("document.openSRDFile('/media/holiday.xml')")), "20");
    }
    // Two reads in one script give the same failure text, which shows that reading neither clears
    // the text nor replaces it with a success.
    EXPECT_EQ(Eval("[document.getErrorString(), document.getErrorString()].join('|')"),
        BadArgumentText() + "|" + BadArgumentText());

    // getSyncInfo gives no result, yet it counts as a call that succeeded and so replaces the
    // failure text.
    EXPECT_EQ(Eval("document.getSyncInfo(); document.getErrorString()"), SuccessText());
}

TEST_F(DocumentObjectTest, GetBuildNumberIsTheHostVersionWithItsBuild)
{
    EXPECT_EQ(Eval("document.getBuildNumber()"), std::string(kVersion) + " (20190827.daily.1947210)");
    // The version is changed between two calls to show that it is read on each call. The part in
    // brackets stays as it was.
    KWX::SetApplicationVersion("9.1");
    EXPECT_EQ(Eval("document.getBuildNumber()"), "9.1 (20190827.daily.1947210)");
}

TEST_F(DocumentObjectTest, PathsComeFromTheHost)
{
    EXPECT_EQ(Eval("document.getFilePath()"), "");  // no project
    host::SimulatedHost::OpenDemoProject();
    std::string const file = folder.Path() + "/demo.json";
    ASSERT_TRUE(host::SimulatedHost::SaveProjectFile(file));
    EXPECT_EQ(Eval("document.getFilePath()"), file);
    // The project is still open and saved here. Without a document manager the method gives an
    // empty path instead of failing.
    TVN::DocumentManager::SetPresent(false);
    EXPECT_EQ(Eval("document.getFilePath()"), "");

    EXPECT_EQ(Eval("document.getAppPath()"), UTF16toStdString(TVN::Application::Instance().GetApplicationPath()));
}

TEST_F(DocumentObjectTest, OpenFileMethodsBroadcastANonEmptyPathOnce)
{
    for (char const* method : {"openSRDFile", "openKODWSFile"}) {
        // A new recorder for each method keeps the messages of the first from counting for the
        // second.
        TressilTalkStationRecorder recorder;
        std::string const call = std::string("document.") + method;
        EXPECT_EQ(Eval("typeof " + call + "('')"), "undefined") << method;
        EXPECT_EQ(Eval("typeof " + call + "()"), "undefined") << method;
        EXPECT_EQ(recorder.Count(), 0u) << method;

        EXPECT_EQ(Eval("typeof " + call + "('/media/holiday.xml')"), "undefined") << method;
        auto const messages = recorder.Of<LT::TressilTalkMessage>();
        // Count covers every message and Of just those of one type. With both at one, nothing else
        // was broadcast, and messages[0] exists.
        ASSERT_EQ(recorder.Count(), 1u) << method;
        ASSERT_EQ(messages.size(), 1u) << method;
        EXPECT_EQ(messages[0]->mText, u"/media/holiday.xml") << method;
    }
}

TEST_F(DocumentObjectTest, AFailingHostCallReachesTheScriptAsBadArgumentList)
{
    {
        FailingTressilTalkListener failing;
        EXPECT_EQ(Eval(ErrorNumberOf("document.openSRDFile('/media/holiday.xml')")), "20");
        EXPECT_EQ(Eval("document.getErrorString()"), BadArgumentText());
    }
    // The same call succeeds once the listener is gone, so a failure leaves nothing behind that
    // blocks later calls.
    EXPECT_EQ(Eval(ErrorNumberOf("document.openSRDFile('/media/holiday.xml')")), "none");
    EXPECT_EQ(Eval("document.getErrorString()"), SuccessText());
}

TEST_F(DocumentObjectTest, EmptyMethodsSucceedWithoutAResult)
{
    host::HostLog::Instance().Clear();
    // Joining the two typeof results checks both methods in one script, hence the doubled word.
    EXPECT_EQ(
        Eval("typeof document.setApplyMovieThemeOptions() + typeof document.getSyncInfo()"), "undefinedundefined");
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
    EXPECT_EQ(station.Count(), 0u);
}

// Every row of the table is a method of `document`: the 29 the object offers.
TEST_F(DocumentObjectTest, EveryRowOfTheTableIsAMethod)
{
    std::vector<std::string> const expected = {"getFilePath", "applyEffect", "applyTransition", "addFilesToSequence",
        "moveCTI", "trimClip", "applyTemplate", "encodeFromPreset", "getErrorString", "getEffectsList",
        "getTransitionsList", "burnDVD", "setClipName", "getClipStartTime", "getClipEndTime", "openKODWSFile",
        "openSRDFile", "getAppPath", "getBuildNumber", "setApplyMovieThemeOptions", "archiveProject",
        "doSmartTagging", "getSyncInfo", "doObjectTracking", "renderTimeline", "applyMovieTheme",
        "applyTitleTemplate", "editText", "appTitleAnimation"};
    std::vector<std::string> names;
    // The table has no stored length. A row with a null name ends it.
    for (VlCore::LivePropertyInfo const* row = VN::documentProperties; row->name; ++row) {
        names.push_back(row->name);
        EXPECT_EQ(Eval("typeof document." + names.back()), "function") << names.back();
    }
    // Both lists are sorted, so the order of the rows is free, but a missing, extra or doubled
    // name still fails.
    std::vector<std::string> sortedNames = names, sortedExpected = expected;
    std::sort(sortedNames.begin(), sortedNames.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedNames, sortedExpected);
}

// A method that needs more arguments than it got answers so, without asking the host.
TEST_F(DocumentObjectTest, TooFewArgumentsGiveTheInsufficientParametersTextAndNoHostCall)
{
    host::HostLog::Instance().Clear();
    EXPECT_EQ(Eval("document.applyTransition('a', 'b', 'c', 1)"), "Insufficient Parameters");
    EXPECT_EQ(Eval("document.encodeFromPreset('a', 'b')"), "Insufficinet Input Parameters");
    // The refusal is the result of the call itself. The error string still reads as a success
    // afterwards.
    EXPECT_EQ(Eval("document.getErrorString()"), "Success");
    // The translation is added while the test runs and the next refusal already uses it, so this
    // text is looked up at the time of the call.
    kelcore::config::Localizer::Get()->AddTranslation(
        "$$$/Lintora/LTInsufficientParametersError", u"Zu wenige Angaben");
    EXPECT_EQ(Eval("document.doSmartTagging(true)"), "Zu wenige Angaben");
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

}  // namespace
}  // namespace entrytest
