/*
 * Tests the script's root object kod against a simulated host, from project handling and refresh
 * messages to waiting, stopping and message boxes. Eval runs script text and returns its result as
 * a string, and variables declared in one Eval are still there in the next. The C++ side changes
 * the host model, broadcasts messages or posts events to the loop, and the script side then shows
 * what reached it. Script objects follow the model through those messages, so several tests edit
 * first, check the old view, and then broadcast.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DOM/project/AppObject.h"
#include "DOM/project/AutomationResult.h"
#include "RootFixture.h"
#include "base/Reactions.h"
#include "filesupport/File.h"
#include "kelcore/config/ClientInfo.h"
#include "kelcore/config/Localizer.h"
#include "lt/AutomationMessages.h"
#include "tvn/Application.h"
#include "tvn/Commander.h"
#include "tvn/DocumentManager.h"
#include "tvn/IPodContextMessages.h"
#include "tvn/MessageBox.h"
#include "tvn/Stations.h"

namespace objectmodeltest {
namespace {

class AppObjectTest : public RootTest {};

TEST_F(AppObjectTest, TheRootTellsWhoAndWhereTheHostIs)
{
    // Name and version come from the client info set here; the other three values are the
    // simulated host's own.
    kelcore::config::SetClientInfo(u"Test Host", u"9.1");
    EXPECT_EQ(Eval("[kod.name, kod.version, kod.config, kod.platform, kod.language].join('|')"),
        "Test Host|9.1|Release|Macintosh|en_US");
    EXPECT_EQ(Eval("kod.location"),
        kelcore::utility::UTF16toStdString(kelcore::filesupport::commondirs::MainExecutableFile().FullPath()));
    // A missing argument is an error, unlike a path that cannot be opened, which returns false.
    EXPECT_EQ(Eval("kod.openProject()"), kBadArguments);
}

// The host asks for a refresh of the project object whenever its open project changes, so the
// one project object a script keeps shows the project that is open.
TEST_F(AppObjectTest, TheProjectObjectIsKeptAndFollowsTheOpenProject)
{
    EXPECT_EQ(Eval("var first = kod.project; first === kod.project"), "true");
    // Kept across the change of project below, to show that objects inside a project do not
    // outlive it although the project object does.
    EXPECT_EQ(Eval("var demoSequence = first.sequence; first.name"), "Demo Project");
    // The path is pasted into a single-quoted script string further down, so it must not contain a
    // quote or a backslash.
    std::string const path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/other.json";
    std::FILE* file = std::fopen(path.c_str(), "w");
    // One sequence with one video track and no bins, which is where the expected "0,S,1" comes
    // from.
    std::fputs(R"({"format": "vn-project", "version": 1, "name": "Other",
        "sequences": [{"name": "S", "videoTracks": [{"name": "Picture"}]}]})",
        file);
    // Closing flushes the text to disk, which must happen before the script opens the file.
    std::fclose(file);

    EXPECT_EQ(Eval("kod.openProject('" + path + "')"), "true");
    EXPECT_EQ(Eval("[kod.project === first, kod.project.name, kod.project.numBins, kod.project.sequence.name, "
                   "kod.project.sequence.numVideoTracks].join()"),
        "true,Other,0,S,1");
    // Shows that the kept object also writes to the newly opened project and does not merely read
    // its name.
    EXPECT_EQ(Eval("[kod.project.newBin('Added'), kod.project.numBins, kod.project.getBinAt(0).name].join()"),
        "true,1,Added");
    EXPECT_EQ(Eval("demoSequence.name"), kInvalidObject);  // it went with the demo project
    EXPECT_EQ(Eval("kod.openProject('" + path + ".missing')"), "false");
    EXPECT_EQ(Eval("[kod.project === first, kod.project.numBins].join()"), "true,1");  // nothing changed
    std::filesystem::remove(path);

    // An empty settings name is accepted, while an empty project name is refused further down.
    EXPECT_EQ(Eval("kod.newProject('Second', '')"), "true");
    EXPECT_EQ(Eval("[kod.project === first, kod.project.name, kod.project.numBins, kod.project.sequence.name].join()"),
        "true,Second,0,Sequence 01");

    EXPECT_EQ(Eval("kod.closeProject()"), "true");
    EXPECT_FALSE(host::model::HostModel::Instance().HasProject());
    // Closing invalidates the kept project object for good. The next access to kod.project makes
    // another one that is bound to nothing yet.
    EXPECT_EQ(Eval("first.name"), kInvalidObject);
    EXPECT_EQ(Eval("var none = kod.project; typeof none.name"), "undefined");  // nothing to bind
    EXPECT_EQ(Eval("kod.project"), kBadArguments);                             // still no project
    EXPECT_EQ(Eval("kod.newProject('Fresh', 'DV-NTSC')"), "true");
    EXPECT_EQ(host::model::HostModel::Instance().Project()->project.settings, u"DV-NTSC");
    // The object made while no project was open is the one that gets bound, so a script holding it
    // needs no second lookup.
    EXPECT_EQ(Eval("[kod.project === none, none.name, none.sequence.numAudioTracks, none.newBin('B')].join()"),
        "true,Fresh,4,true");
    // A refused call leaves the open project in place, as the next line confirms.
    EXPECT_EQ(Eval("kod.newProject('', '')"), "false");
    EXPECT_EQ(Eval("kod.project.name"), "Fresh");
}

// A project object made after closeProject has seen none of the UI's context messages: the host
// tells it what the UI shows when the next project opens.
TEST_F(AppObjectTest, AProjectObjectMadeAfterAProjectChangeLearnsWhatTheUIShows)
{
    EXPECT_EQ(Eval("var first = kod.project; first.currentContext"), "-");
    // Reaches the first project object as a message. The one made after closing never receives it.
    TVN::Application::Instance().ShowContext(14);
    EXPECT_EQ(Eval("first.currentContext"), "Edit-Transitions");
    EXPECT_EQ(Eval("kod.closeProject()"), "true");
    EXPECT_EQ(Eval("var next = kod.project; typeof next.currentContext"), "undefined");
    EXPECT_EQ(Eval("kod.newProject('Fresh', '')"), "true");
    // No context is shown again after 14, so the answer can only come from what the host passes on
    // when the new project opens.
    EXPECT_EQ(Eval("next.currentContext"), "Edit-Transitions");
}

TEST_F(AppObjectTest, WithoutADocumentManagerProjectsStayAsTheyAre)
{
    EXPECT_EQ(Eval("var held = kod.project; held.name"), "Demo Project");
    // Without the manager the three calls return false, and the cached project object must not be
    // dropped on the way.
    TVN::DocumentManager::SetPresent(false);
    EXPECT_EQ(Eval("[kod.openProject('x'), kod.newProject('a', 'b'), kod.closeProject()].join()"), "false,false,false");
    EXPECT_EQ(Eval("held === kod.project"), "true");
    // The switch is static and would otherwise stay off for the tests that follow.
    TVN::DocumentManager::SetPresent(true);
}

TEST_F(AppObjectTest, ExitPostsQuitOnceAndDropsTheProjectObject)
{
    EXPECT_EQ(Eval("var held = kod.project; kod.exit()"), "true");
    // Must stop the test when the count is wrong, because the next statement reads entry 0 of the
    // list.
    ASSERT_EQ(Count("TVN::Commander::PostCommand"), 1u);
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand")[0].args,
        (std::vector<std::string> {"workspace manager", "'quit'"}));
    EXPECT_EQ(Eval("held.name"), kInvalidObject);
    EXPECT_EQ(Eval("kod.project.name"), "Demo Project");  // a new one
    // With no target there is nobody to post the command to. exit() still returns true, and the
    // count stays at 1.
    TVN::Commander::SetTarget(nullptr);
    EXPECT_EQ(Eval("kod.exit()"), "true");
    EXPECT_EQ(Count("TVN::Commander::PostCommand"), 1u);
}

TEST_F(AppObjectTest, AnOperationTheHostFinishesLaterReportsThroughTheAutomationResult)
{
    // Result and completion flag are reached through free functions and not through the fixture,
    // so leftovers of an earlier test are cleared first.
    KVR::DOM::ResetAutomationResult();
    KVR::DOM::ResetAutomationOperationComplete();
    // Due at 300 ms of virtual time. The first wait ends at 100, before the event; the second
    // would run to 1100 and so passes it.
    host::EventLoop::Instance().PostAfter(300, [] {
        LT::SetAutomationResultMessage failed;
        failed.mSuccess = false;
        failed.mMessage = u"disc full";
        // The result is sent before the completion message, so whoever sees the operation complete
        // finds its outcome already stored.
        Broadcast(LT::kStation_TestAutomation, failed);
        Broadcast(LT::kStation_TestAutomation, LT::SetAutomationOperationCompletedMessage());
    });
    EXPECT_EQ(Eval("kod.wait(100)"), "true");
    EXPECT_FALSE(KVR::DOM::IsOperationComplete());
    EXPECT_EQ(Eval("kod.wait(1000)"), "true");
    EXPECT_TRUE(KVR::DOM::IsOperationComplete());
    EXPECT_FALSE(KVR::DOM::GetAutomationResult().ok);
    EXPECT_EQ(KVR::DOM::GetAutomationResult().message, u"disc full");
}

TEST_F(AppObjectTest, AFailureStaysInTheResultUntilTheNextReset)
{
    struct Report {
        bool success;
        char16_t const* text;
    };
    KVR::DOM::ResetAutomationResult();
    // The text follows the latest report, A, B, then C, but the failure of B is not undone by the
    // success of C. That is why the end state is not ok with the text C.
    for (Report const& report : {Report {true, u"A"}, Report {false, u"B"}, Report {true, u"C"}}) {
        LT::SetAutomationResultMessage message;
        message.mSuccess = report.success;
        message.mMessage = report.text;
        Broadcast(LT::kStation_TestAutomation, message);
    }
    EXPECT_FALSE(KVR::DOM::GetAutomationResult().ok);
    EXPECT_EQ(KVR::DOM::GetAutomationResult().message, u"C");
    KVR::DOM::ResetAutomationResult();
    // A message with its default values counts as a success with an empty text.
    LT::SetAutomationResultMessage empty;
    Broadcast(LT::kStation_TestAutomation, empty);
    EXPECT_TRUE(KVR::DOM::GetAutomationResult().ok);
    EXPECT_EQ(KVR::DOM::GetAutomationResult().message, u"");
}

TEST_F(AppObjectTest, ScriptsHearNotificationsAndAnswerMessageBoxes)
{
    LT::AutomationNotificationMessage notification;
    notification.mFlag = 3;
    notification.mText = u"rendered";
    Broadcast(LT::kStation_TestAutomation, notification);  // no function yet: dropped
    // The closing "; 0" gives Eval a plain number to return in place of the assigned function.
    EXPECT_EQ(
        Eval("var heard = []; kod.logAutomationNotification = function (flag, text) { heard.push(flag, text); }; 0"),
        "0");
    Broadcast(LT::kStation_TestAutomation, notification);
    EXPECT_EQ(Eval("heard.join()"), "3,rendered");

    // The fifth argument is the default answer, returned while no hook is installed.
    EXPECT_EQ(TVN::MessageBox(u"Save?", u"Host", 1, 0, 5, u"", u"", u""), 5);  // no hook: the default
    // Installs the hook, after which the default no longer applies: with no script function to
    // ask, the answer is 0 and not 5.
    EXPECT_EQ(Eval("kod.setCallbackFn()"), "true");
    EXPECT_EQ(TVN::MessageBox(u"Save?", u"Host", 1, 0, 5, u"", u"", u""), 0);  // no script function: 0
    EXPECT_EQ(
        Eval("var asked; kod.mBoxCallback = function (a, b, c, d, e) { asked = [a, b, c, d, e]; return 2; }; 0"), "0");
    EXPECT_EQ(TVN::MessageBox(u"Save?", u"Host", 1, 7, 5, u"", u"", u""), 2);
    // The order differs from the C++ call: the script gets the third argument first, then the
    // text, the title and the other two numbers.
    EXPECT_EQ(Eval("asked.join()"), "1,Save?,Host,7,5");
    // An exception in the script function does not reach the host's caller, which gets 0 as if
    // there were no function.
    EXPECT_EQ(Eval("kod.mBoxCallback = function () { throw new Error('no'); }; 0"), "0");
    EXPECT_EQ(TVN::MessageBox(u"Save?", u"Host", 1, 7, 5, u"", u"", u""), 0);
}

TEST_F(AppObjectTest, TheHostsRefreshRequestsRebuildWhatTheyName)
{
    // Builds the project, sequence and track objects before the edit, so there is an old view that
    // can go stale.
    EXPECT_EQ(
        Eval("var project = kod.project; var video = project.sequence.getVideoTrackAt(0); project.numItems"), "0");
    host::model::HostModel& model = host::model::HostModel::Instance();
    // Edits the model behind the script's back: one loose item in the root bin and a third video
    // track. The script objects learn of neither until a message names them.
    model.Edit([&](host::model::ProjectState& state) {
        EntryId const clip = state.project.masterClips.at(0);
        host::model::ProjectItem item {model.NewId(), host::model::ProjectItemKind::kMedia, u"Loose", clip, {}};
        state.projectItems[item.id] = item;
        // An item must be listed both in the map and among its bin's children; the track below
        // likewise goes into the map and into its sequence.
        state.projectItems.at(state.project.rootBin).children.push_back(item.id);
        host::model::Track track;
        track.id = model.NewId();
        track.sequence = state.project.sequences.at(0);
        track.name = u"Video 3";
        state.tracks[track.id] = track;
        state.sequences.at(track.sequence).videoTracks.push_back(track.id);
        return true;
    });
    // Refreshes the items alone. The track count stays at 2 although the model already has 3.
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshProjectItems());
    EXPECT_EQ(Eval("[project.numItems, project.numSequenceItems, project.getItemAt(0).name].join()"), "1,1,Loose");
    EXPECT_EQ(Eval("[video.name, project.sequence.numVideoTracks].join()"), "Video 1,2");  // the tracks stay
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshSequenceTracks());
    EXPECT_EQ(Eval("project.sequence.numVideoTracks"), "3");
    // The tracks are rebuilt as new objects, so one held from before the refresh is invalid even
    // though its track still exists.
    EXPECT_EQ(Eval("video.name"), kInvalidObject);
}

// A listener after the object model that counts what reaches it.
class CountingListener : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const&) override { ++heard; }
    int heard = 0;
};

TEST_F(AppObjectTest, ARefreshThatFailsInsideTheHostsMessageIsDroppedAndTheScriptIsToldLater)
{
    EXPECT_EQ(Eval("var sequence = kod.project.sequence; sequence.numVideoTracks"), "2");
    // Registered after the object model's own listener, so it is reached only if the failing
    // refresh does not break off the broadcast.
    CountingListener after;
    kelcore::messaging::AddListener(LT::kStation_TestAutomation, &after);
    host::model::HostModel& model = host::model::HostModel::Instance();
    // Puts the broken item on the second video track, where building the track objects will fail.
    model.Edit([&](host::model::ProjectState& state) {  // a clip without its child clip
        host::model::Track& track
            = state.tracks.at(state.sequences.at(state.project.sequences.at(0)).videoTracks.at(1));
        host::model::TrackItem item;
        item.id = model.NewId();
        item.track = track.id;
        item.kind = MK::kTrackItemType_Clip;
        state.items[item.id] = item;
        track.items.push_back(item.id);
        return true;
    });
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshSequenceTracks());
    EXPECT_EQ(after.heard, 1);
    // The failure surfaces here, when the script next asks for the tracks, and not in the host's
    // broadcast.
    EXPECT_EQ(Eval("sequence.numVideoTracks"), kBadArguments);
    // Takes the broken item out again, so the following refresh succeeds and the same sequence
    // object is usable as before.
    model.Undo();
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshSequenceTracks());
    EXPECT_EQ(Eval("sequence.numVideoTracks"), "2");
    // The listener lives on this function's stack and must be unregistered before it goes out of
    // scope.
    kelcore::messaging::RemoveListener(LT::kStation_TestAutomation, &after);
}

TEST_F(AppObjectTest, RefreshRequestsWithoutABoundProjectObjectDoNothing)
{
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshProjectItems());  // nothing cached yet
    host::model::HostModel::Instance().Close();
    EXPECT_EQ(Eval("var unbound = kod.project; typeof unbound.name"), "undefined");
    // Opens the project in the host without going through kod, so the script's object stays
    // unbound until a message binds it.
    host::SimulatedHost::OpenDemoProject();
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshProjectItems());
    // Requests for items or tracks refresh an object that is already bound but do not bind one.
    // That takes the project object request below.
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshSequenceTracks());
    EXPECT_EQ(Eval("typeof unbound.name"), "undefined");
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject());
    EXPECT_EQ(Eval("unbound.name"), "Demo Project");
}

TEST_F(AppObjectTest, TheContextFollowsTheUIsMessages)
{
    struct Step {
        TVN::IPodContextID context;
        char const* expected;
    };
    // The order matters, because context 15 depends on what came before. Directly after 14 it
    // reads as the transitions' properties; repeated, or after 10, it reads as the effects'
    // properties. Some contexts have a tab but no page and end in "-", and others have neither.
    std::vector<Step> const steps
        = {{14, "Edit-Transitions"}, {15, "Edit-TransitionsProperties"}, {15, "Edit-EffectsProperties"},
            {10, "Edit-Effects"}, {15, "Edit-EffectsProperties"}, {30, "Share-Disk"}, {1, "Share-GetMedia"},
            {35, "Share-GetMedia"}, {29, "Share-"}, {0, "Organize-"}, {37, "-"}, {12, "Edit-AudioEffects"}, {5, "-"}};
    EXPECT_EQ(Eval("var project = kod.project; project.currentContext"), "-");
    for (Step const& step : steps) {
        TVN::IPodContextChangeMessage message;
        message.mContext = step.context;
        Broadcast(TVN::kStation_IPodContext, message);
        EXPECT_EQ(Eval("project.currentContext"), step.expected) << step.context;
    }
}

TEST_F(AppObjectTest, LocalisingCataloguesStoppingAndWaiting)
{
    // The part before "=" is the key and the part after it the fallback. Greeting has a
    // translation, Other falls back to Bye, and text without the "$$$/" form comes back as it is.
    kelcore::config::Localizer::Get()->AddTranslation("$$$/Test/Greeting", u"Guten Tag");
    EXPECT_EQ(Eval("[kod.localize('$$$/Test/Greeting=Hello'), kod.localize('$$$/Test/Other=Bye'), "
                   "kod.localize('plain')].join('|')"),
        "Guten Tag|Bye|plain");
    // A catalogue can be changed to only after it has been made, and an empty name is refused.
    EXPECT_EQ(Eval("[kod.newCatalog('Holidays'), kod.changeCatalog('Never Opened'), kod.changeCatalog('Holidays'), "
                   "kod.newCatalog('')].join()"),
        "true,false,true,false");
    std::uint32_t const before = host::HostClock::Instance().TickCount();
    EXPECT_EQ(Eval("kod.wait(2000)"), "true");
    // 2000 ms at 60 ticks a second are 120 ticks.
    EXPECT_EQ(host::HostClock::Instance().TickCount() - before, 120u);  // virtual: no real time passes
    // Stopping ends the running script itself, with the core's own code and text for it.
    std::string const stopped = "ERROR " + std::to_string(VlCore::kErrStopped) + ": "
        + VlCore::Error::textForCode(VlCore::kErrStopped).encode();
    EXPECT_EQ(Eval("kod.stop()"), stopped);
    // A stop ends one script run and not the engine, so the next evaluation works normally.
    EXPECT_EQ(Eval("1 + 1"), "2");
}

// However long a wait, a stop request ends it, and the script ends when it resumes.
TEST_F(AppObjectTest, AStopRequestEndsAWaitOfAnyLength)
{
    constexpr std::uint64_t kStopAfter = 1000;  // milliseconds
    constexpr std::uint32_t kTicksPerSecond = 60;
    // Should the wait not end, a receive error ends it after a minute instead of after 49.7 days.
    constexpr std::uint64_t kGiveUpAfter = 60000;
    constexpr int kGiveUpError = -1;
    std::string const stopped = "ERROR " + std::to_string(VlCore::kErrStopped) + ": "
        + VlCore::Error::textForCode(VlCore::kErrStopped).encode();
    VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
    // The posted event calls stop() through this pointer, so the test must not go on without an
    // engine.
    ASSERT_NE(engine, nullptr);
    host::EventLoop& loop = host::EventLoop::Instance();
    // Two spellings of the longest wait: -1 taken as an unsigned 32-bit number is 4294967295.
    for (char const* wait : {"kod.wait(-1)", "kod.wait(4294967295)"}) {
        loop.PostAfter(kStopAfter, [engine] { engine->stop(); });
        loop.PostAfter(kGiveUpAfter, [&loop] { loop.InjectReceiveError(kGiveUpError); });
        std::uint32_t const before = host::HostClock::Instance().TickCount();
        // 'resumed' would be the result if the script carried on after the wait, so the comparison
        // also shows that the rest never ran.
        EXPECT_EQ(Eval(std::string(wait) + "; 'resumed'"), stopped) << wait;
        // The stop comes after 1000 ms, or 60 ticks, and the limit is 120. Ending through the
        // give-up error would take about 3600 ticks and fail here.
        EXPECT_LE(host::HostClock::Instance().TickCount() - before, 2 * kTicksPerSecond) << wait;
        // When the stop has worked, the give-up event of this round has not fired yet; the reset
        // keeps the rounds apart.
        loop.Reset();
    }
}

}  // namespace
}  // namespace objectmodeltest
