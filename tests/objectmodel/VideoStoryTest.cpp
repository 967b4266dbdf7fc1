#include <string>
#include <vector>

#include "RootFixture.h"
#include "base/EventLoop.h"
#include "base/Reactions.h"
#include "kelcore/messaging/UIThreadQueue.h"
#include "lt/OverwriteMessages.h"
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
        // accepts them.
        for (std::int32_t const code : {TVN::FourCharCode("VsNx"), TVN::FourCharCode("SlIv"), TVN::FourCharCode("StNV"), TVN::FourCharCode("StAs"), TVN::FourCharCode("AdSc"), TVN::FourCharCode("ExCr"), TVN::FourCharCode("SvTl"), TVN::FourCharCode("NwCr")})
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
        {"getNumberOfAssets()", LT::GetNumberOfAssets::kTypeName, "LT::GetNumberOfAssets()", "0", 11, "11"},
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

    VideoStoryDesk::Answer(LT::ProcessVideoStory::kTypeName, 1);
    EXPECT_EQ(Eval("story.publishToTimeline()"), "true");
    EXPECT_EQ(Posts("SvTl"), 1u);
}

TEST_F(VideoStoryTest, TheTemplateListIsReadTwiceWhenEmptyWithANewStoryCommandAfterEachRead)
{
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
