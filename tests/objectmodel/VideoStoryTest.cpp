#include <string>
#include <vector>

#include "RootFixture.h"
#include "base/EventLoop.h"
#include "base/Reactions.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"
#include "kelcore/messaging/UIThreadQueue.h"
#include "lt/OverwriteMessages.h"
#include "lt/VideoStory.h"
#include "lt/VideoStoryDesk.h"
#include "lt/VideoStoryMessages.h"
#include "tvn/Application.h"
#include "tvn/Command.h"

namespace objectmodeltest {
namespace {

using host::HostLog;
using LT::VideoStoryDesk;

constexpr std::uint32_t kTicksPerSlice = 120;  // 2 s of the host clock

// The library over the simulated host with its video-story workflow open to scripts, and
// `story` the project's video-story object.
class VideoStoryTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        kelcore::messaging::UIThreadQueue::Instance().Clear();
        TVN::Application::Instance().SetVideoStoryEnabled(true);
        // What the workflow's views do with their commands is not the subject here: this host
        // accepts them. Publishing stays the desk's, which refuses it without a story.
        for (std::int32_t const code : {TVN::FourCharCode("VsNx"), TVN::FourCharCode("SlIv"), TVN::FourCharCode("StNV"),
                 TVN::FourCharCode("StAs"), TVN::FourCharCode("AdSc"), TVN::FourCharCode("ExCr"),
                 TVN::FourCharCode("NwCr")})
            host::Reactions::Instance().OnCommandEffect(code, [] {});
        ASSERT_EQ(Eval("var story = kod.project.videoStory; typeof story"), "object");
        HostLog::Instance().Clear();
    }

    static std::vector<std::string> Log()
    {
        std::vector<std::string> lines;
        for (HostLog::Entry const& entry : HostLog::Instance().Entries())
            lines.push_back(entry.ToString());
        return lines;
    }

    static std::size_t Posts(std::string const& code)
    {
        std::size_t count = 0;
        for (HostLog::Entry const& entry : HostLog::Instance().EntriesOf("TVN::Commander::PostCommand"))
            count += entry.args.at(1) == "'" + code + "'";
        return count;
    }

    static std::uint32_t Ticks() { return host::HostClock::Instance().TickCount(); }
};

TEST_F(VideoStoryTest, TheMessageMethodsSendTheirArgumentsAndAnswerWhatTheHostWrote)
{
    struct Case {
        char const* call;
        char const* type;
        char const* logged;
        char const* unanswered;
        std::int32_t answer;
        char const* answered;
    } const cases[] = {
        {"selectChapter(3)", LT::SelectVSChapter::kTypeName, "LT::SelectVSChapter(3)", "true", 0, "true"},
        {"deleteChapter(-2)", LT::DeleteVSChapter::kTypeName, "LT::DeleteVSChapter(-2)", "false", 1, "true"},
        {"updateChapterTitle(1, 'Intro')", LT::UpdateChapterTitle::kTypeName, "LT::UpdateChapterTitle(1, Intro)",
            "false", 1, "true"},
        {"setChapterVisible(2)", LT::UpdateChapterVisibility::kTypeName, "LT::UpdateChapterVisibility(2, false)",
            "false", 1, "true"},
        {"setChapterVisible(2, true)", LT::UpdateChapterVisibility::kTypeName, "LT::UpdateChapterVisibility(2, true)",
            "false", 1, "true"},
        {"setTitleClipVisible(4)", LT::UpdateTitleClipVisibility::kTypeName, "LT::UpdateTitleClipVisibility(4, false)",
            "false", 1, "true"},
        {"repositionChapter(1, -1)", LT::RepositionChapter::kTypeName, "LT::RepositionChapter(1, -1)", "false", 1,
            "true"},
        {"repositionClip(1, 2, 3, -4)", LT::RepositionClip::kTypeName, "LT::RepositionClip(1, 2, 3, -4)", "false", 1,
            "true"},
        {"processVideoStory()", LT::ProcessVideoStory::kTypeName, "LT::ProcessVideoStory()", "false", 1, "true"},
        {"ProcessVideoStoryChapter(4294967295)", LT::ProcessVideoStoryChapter::kTypeName,
            "LT::ProcessVideoStoryChapter(-1)", "false", 1, "true"},
        {"changeChapterMood(1, 7)", LT::ChangeChapterMood::kTypeName, "LT::ChangeChapterMood(1, 7)", "false", 1,
            "true"},
        {"updateChapterMood(1, 2, 3)", LT::UpdateChapterMood::kTypeName, "LT::UpdateChapterMood(1, 2, 3)", "false", 1,
            "true"},
        {"getNumberOfChapters()", LT::GetNumberOfChapters::kTypeName, "LT::GetNumberOfChapters()", "0", 6, "6"},
        // The demo project offers the story its two movies.
        {"getNumberOfAssets()", LT::GetNumberOfAssets::kTypeName, "LT::GetNumberOfAssets()", "2", 11, "11"},
        {"getNumberOfClips(2)", LT::GetNumberOfClips::kTypeName, "LT::GetNumberOfClips(2)", "0", -1,
            "4294967295"},  // the binding's int-to-unsigned result rule
    };
    for (Case const& c : cases) {
        VideoStoryDesk::ClearAnswers();
        HostLog::Instance().Clear();
        EXPECT_EQ(Eval(std::string("story.") + c.call), c.unanswered) << c.call;
        EXPECT_EQ(Log(), std::vector<std::string> {c.logged}) << c.call;
        VideoStoryDesk::Answer(c.type, c.answer);
        EXPECT_EQ(Eval(std::string("story.") + c.call), c.answered) << c.call;
    }
}

TEST_F(VideoStoryTest, TheUICommandsGoToTheWorkspaceManager)
{
    ASSERT_TRUE(LT::VideoStory::Instance().Create(u"Travel", false));  // a chapter needs a story
    struct Case {
        char const* call;
        char const* code;
    } const cases[] = {{"gotoNextStep", "VsNx"}, {"switchToListView", "SlIv"}, {"switchToBlockView", "StNV"},
        {"showStoryAssetView", "StAs"}, {"addChapter", "AdSc"}, {"exitVideoStory", "ExCr"}};
    for (Case const& c : cases) {
        HostLog::Instance().Clear();
        EXPECT_EQ(Eval(std::string("story.") + c.call + "()"), "true");
        EXPECT_EQ(Log(),
            std::vector<std::string> {"TVN::Commander::PostCommand(workspace manager, '" + std::string(c.code) + "')"});
    }
    host::Reactions::Command refuse;
    refuse.accept = false;
    host::Reactions::Instance().OnCommand(0x56734E78, refuse);
    EXPECT_EQ(Eval("story.gotoNextStep()"), "false");
}

TEST_F(VideoStoryTest, RefusedOrMissingArgumentsSendNothing)
{
    for (char const* call : {"story.updateChapterTitle(1, '')", "story.publishToTimeline()"})
        EXPECT_EQ(Eval(call), "false") << call;
    // The process message was heard, unanswered: no command followed.
    EXPECT_EQ(Log(), std::vector<std::string> {"LT::ProcessVideoStory()"});
    HostLog::Instance().Clear();
    for (char const* call : {"story.deleteChapter()", "story.setChapterVisible(1, 1)", "story.updateChapterTitle(1)",
             "story.getNumberOfClips('x')", "story.processVideoStoryChapter(1)"})
        EXPECT_NE(Eval(call).find("ERROR"), std::string::npos) << call;
    EXPECT_EQ(Log(), std::vector<std::string>());

    // Processed as far as the object can tell, but the host has no story to put on the timeline.
    VideoStoryDesk::Answer(LT::ProcessVideoStory::kTypeName, 1);
    EXPECT_EQ(Eval("story.publishToTimeline()"), "false");
    EXPECT_EQ(Posts("SvTl"), 1u);
}

TEST_F(VideoStoryTest, TheTemplateListIsReadTwiceWhenEmptyWithANewStoryCommandAfterEachRead)
{
    host::Reactions::Instance().OnCommand(0x4E774372, {});  // a host that lists no templates
    EXPECT_EQ(Eval("story.getVSTemplateList().length"), "0");
    EXPECT_EQ(Posts("NwCr"), 2u);
    EXPECT_EQ(Eval("story.createVideoStory('Travel')"), "false");
    EXPECT_EQ(Posts("NwCr"), 4u);

    // The host fills the list on the first command: the second read finds it.
    host::Reactions::Command fill;
    fill.effect = [] { VideoStoryDesk::StoreTemplateList({u"Travel", u"Birthday"}); };
    host::Reactions::Instance().OnCommand(0x4E774372, fill);
    HostLog::Instance().Clear();
    EXPECT_EQ(Eval("story.getVSTemplateList().join()"), "Travel,Birthday");
    EXPECT_EQ(Posts("NwCr"), 1u);
    HostLog::Instance().Clear();
    EXPECT_EQ(Eval("story.getVSTemplateList().join()"), "Travel,Birthday");
    EXPECT_EQ(Posts("NwCr"), 0u);

    EXPECT_EQ(Eval("story.createVideoStory('travel')"), "false");
    EXPECT_EQ(Eval("story.createVideoStory('Travel')"), "true");
    EXPECT_EQ(Eval("story.createVideoStory('Birthday', true)"), "true");
    EXPECT_EQ(HostLog::Instance().EntriesOf(LT::AutomationApplyVSTemplateMessage::kTypeName).size(), 2u);
    EXPECT_EQ(Log().back(), "LT::AutomationApplyVSTemplateMessage(Birthday, true)");
}

TEST_F(VideoStoryTest, AddingAnAssetWaitsOnTheHostClockForTheOverwriteToEnd)
{
    VideoStoryDesk::Answer(LT::AddAssetToChapter::kTypeName, 1);
    std::uint32_t before = Ticks();
    EXPECT_EQ(Eval("story.addAssetToChapter(1, 2, 3)"), "true");
    EXPECT_EQ(Ticks() - before, kTicksPerSlice);
    EXPECT_TRUE(kelcore::messaging::UIThreadQueue::Instance().Empty());

    // The overwrite's done message comes 5 s later, in the third slice.
    host::Reactions::Command overwrite;
    overwrite.effect = [] {
        kelcore::messaging::BroadcastMessage(LT::kStation_ProjectOverwrite, LT::OverwriteProjectWithNewSettings());
        host::EventLoop::Instance().PostAfter(5000, [] {
            kelcore::messaging::BroadcastMessage(
                LT::kStation_ProjectOverwrite, LT::DoneOverwriteProjectWithNewSettings());
        });
    };
    host::Reactions::Instance().OnAction(LT::AddAssetToChapter::kTypeName, overwrite);
    before = Ticks();
    // The script drops its object meanwhile: the call keeps it alive.
    EXPECT_EQ(Eval("var s = story; story = null; kod.project.videoStory.addAssetToChapter(-1, 4294967295, 0)"), "true");
    EXPECT_EQ(Ticks() - before, 3 * kTicksPerSlice);
    EXPECT_EQ(kelcore::messaging::UIThreadQueue::Instance().Size(), 1u);  // the project refresh request
    kelcore::messaging::UIThreadQueue::Instance().Clear();

    // A later call without overwrite asks for no refresh, and overwrites outside a call are not heard.
    host::Reactions::Instance().OnAction(LT::AddAssetToChapter::kTypeName, {});
    kelcore::messaging::BroadcastMessage(LT::kStation_SequenceOverwrite, LT::OverwriteSequenceWithNewSettings());
    before = Ticks();
    EXPECT_EQ(Eval("s.addAssetToChapter(1, 1, 1)"), "true");
    EXPECT_EQ(Ticks() - before, kTicksPerSlice);
    EXPECT_TRUE(kelcore::messaging::UIThreadQueue::Instance().Empty());
}

TEST_F(VideoStoryTest, AnOverwriteThatNeverEndsStopsTheWaitAtItsBound)
{
    host::Reactions::Command overwrite;
    overwrite.effect = [] {
        kelcore::messaging::BroadcastMessage(LT::kStation_SequenceOverwrite, LT::OverwriteSequenceWithNewSettings());
    };
    host::Reactions::Instance().OnAction(LT::AddAssetToChapter::kTypeName, overwrite);
    std::uint32_t const before = Ticks();
    EXPECT_EQ(Eval("story.addAssetToChapter(1, 2, 3)"), "false");
    EXPECT_EQ(Ticks() - before, 90 * kTicksPerSlice);
    EXPECT_EQ(kelcore::messaging::UIThreadQueue::Instance().Size(), 1u);
}

class VideoStoryGateTest : public RootTest {};

// The object opens with the host's mode: 'VsTy' opens the workflow to scripts and the object is
// made at once; leaving the mode closes the workflow, and its commands are refused outside it.
TEST_F(VideoStoryGateTest, TheModeOpensTheWorkflowAndTheSwitchMakesTheObject)
{
    EXPECT_EQ(Eval("[kod.project.switchToVideoStoryMode(), kod.project.videoStory !== null].join()"), "true,true");
    EXPECT_TRUE(TVN::Application::Instance().IsVideoStoryEnabled());
    EXPECT_EQ(Eval("var vs = kod.project.videoStory; [vs.exitVideoStory(), vs.exitVideoStory()].join()"), "true,false");
    EXPECT_FALSE(TVN::Application::Instance().IsVideoStoryEnabled());
    EXPECT_EQ(
        Eval("[vs.gotoNextStep(), vs.switchToListView(), vs.getVSTemplateList().length].join()"), "false,false,0");
    EXPECT_EQ(Eval("kod.project.switchToVideoStoryMode(); kod.project.switchToQuickMode(); vs.gotoNextStep()"),
        "false");
    EXPECT_FALSE(TVN::Application::Instance().IsVideoStoryEnabled());

    // A refused switch makes no object.
    VN::Terminate();
    host::SimulatedHost::Stop();
    host::SimulatedHost::Start();
    host::SimulatedHost::OpenDemoProject();
    VN::Initialize();
    VN::SetDebugger();
    host::Reactions::Command refuse;
    refuse.accept = false;
    host::Reactions::Instance().OnCommand(0x56735479, refuse);
    EXPECT_EQ(Eval("[kod.project.switchToVideoStoryMode(), kod.project.videoStory].join()"), "false,");
}

// A script builds a story from a template and publishes it: its clips land on the active
// sequence after what its lowest tracks hold, the shown chapters in order, each with its title.
TEST_F(VideoStoryGateTest, AStoryIsBuiltFromATemplateAndPublishedToTheTimeline)
{
    ASSERT_EQ(Eval("kod.project.switchToVideoStoryMode(); var vs = kod.project.videoStory; "
                   "vs.getVSTemplateList().join()"),
        "Travel,Birthday,Wedding");
    struct Step {
        char const* call;
        char const* result;
    } const steps[] = {
        {"vs.getNumberOfChapters()", "0"},
        {"vs.addChapter()", "false"},  // no story yet
        {"vs.createVideoStory('Travel')", "true"},
        {"[vs.getNumberOfChapters(), vs.getNumberOfAssets()].join()", "3,2"},
        {"vs.addChapter()", "true"},
        {"vs.getNumberOfChapters()", "4"},
        {"vs.addAssetToChapter(0, 1, -1)", "true"},  // City.mov
        {"vs.addAssetToChapter(0, 0, 0)", "true"},   // Beach.mov before it
        {"vs.addAssetToChapter(3, 1, 5)", "true"},
        {"vs.addAssetToChapter(9, 0, 0)", "false"},  // no such chapter
        {"vs.addAssetToChapter(0, 2, 0)", "false"},  // no such asset
        {"[vs.getNumberOfClips(0), vs.getNumberOfClips(3), vs.getNumberOfClips(7)].join()", "2,1,0"},
        {"vs.updateChapterTitle(0, 'On the Road')", "true"},
        {"vs.setChapterVisible(1)", "true"},       // Sights: hidden
        {"vs.setTitleClipVisible(2)", "true"},     // Coming Home: no title clip, no assets
        {"vs.repositionChapter(3, 1)", "true"},    // Chapter 4 comes second
        {"vs.repositionChapter(3, 4)", "false"},
        {"vs.repositionClip(0, 1, 1, -1)", "true"},  // City.mov into the second chapter
        {"vs.repositionClip(0, 5, 1, 0)", "false"},
        {"[vs.changeChapterMood(0, 2), vs.changeChapterMood(0, 4), vs.updateChapterMood(1, 3, 101)].join()",
            "true,false,false"},
        {"[vs.deleteChapter(5), vs.ProcessVideoStoryChapter(0), vs.ProcessVideoStoryChapter(9)].join()",
            "false,true,false"},
        {"[vs.gotoNextStep(), vs.switchToListView(), vs.showStoryAssetView()].join()", "true,true,true"},
        {"vs.publishToTimeline()", "true"},
    };
    for (Step const& step : steps)
        EXPECT_EQ(Eval(step.call), step.result) << step.call;
    EXPECT_EQ(VideoStoryDesk::CurrentView(), VideoStoryDesk::View::kAssets);
    EXPECT_EQ(VideoStoryDesk::CurrentStep(), VideoStoryDesk::Step::kArrange);

    // The demo's lowest tracks end at 15 s: On the Road (title, Beach), Chapter 4 (title, City, City).
    host::model::HostModel const& model = host::model::HostModel::Instance();
    host::model::ProjectState const& state = *model.Project();
    host::model::Sequence const& sequence = state.sequences.at(state.project.activeSequence);
    std::vector<std::string> placed;
    for (host::model::EntryId id : state.tracks.at(sequence.videoTracks[0]).items) {
        host::model::TrackItem const& item = state.items.at(id);
        if (item.start >= 15 * kelmediatypes::kTicksPerSecond && item.childClip) {
            host::model::MasterClip const* const clip = model.FindMasterClip(item.childClip->masterClip);
            bool const title = clip->media.at(0).titler;
            placed.push_back(std::to_string(item.start / kelmediatypes::kTicksPerSecond) + " "
                + kelcore::utility::UTF16toStdString(title ? clip->media[0].titleText : clip->name));
        }
    }
    EXPECT_EQ(placed, (std::vector<std::string> {"15 On the Road", "20 Beach.mov", "30 Chapter 4", "35 City.mov",
                          "45 City.mov"}));
    // The movies' sound came along on the lowest audio track.
    std::size_t sounds = 0;
    for (host::model::EntryId id : state.tracks.at(sequence.audioTracks[0]).items)
        sounds += state.items.at(id).start >= 15 * kelmediatypes::kTicksPerSecond && state.items.at(id).childClip;
    EXPECT_EQ(sounds, 3u);
    // Any change wants the story processed again; publishing does that itself.
    EXPECT_EQ(Eval("vs.updateChapterTitle(1, 'More'); vs.processVideoStory()"), "true");
    EXPECT_TRUE(LT::VideoStory::Instance().Current()->processed);
}

TEST_F(VideoStoryGateTest, NoObjectWhileTheGateIsClosedThenOneForGood)
{
    EXPECT_EQ(Eval("kod.project.videoStory"), "null");
    TVN::Application::Instance().SetVideoStoryEnabled(true);
    EXPECT_EQ(Eval("var first = kod.project.videoStory; typeof first"), "object");
    TVN::Application::Instance().SetVideoStoryEnabled(false);
    EXPECT_EQ(Eval("kod.project.videoStory === first"), "true");
}

}  // namespace
}  // namespace objectmodeltest
