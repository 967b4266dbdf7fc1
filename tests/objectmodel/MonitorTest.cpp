#include "RootFixture.h"
#include "app/ProgramMonitor.h"
#include "base/Reactions.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "tvn/Commander.h"

namespace objectmodeltest {
namespace {

using host::ProgramMonitor;

class MonitorTest : public RootTest {
protected:
    static std::int64_t Playhead()
    {
        host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
        return state.sequences.at(state.project.activeSequence).playerPosition;
    }
    static bool RecordStored()
    {
        return static_cast<bool>(LT::ScriptActions::GetAutomationDataRepository()->GetItem(
            LT::ScriptActions::typeAutomationFullScreenStatus));
    }
};

TEST_F(MonitorTest, FullScreenRoundTrip)
{
    EXPECT_EQ(Eval("kod.project.isInFullScreenMode"), "false");
    EXPECT_EQ(Eval("kod.project.switchToFullScreenView() && kod.project.isInFullScreenMode"), "true");
    EXPECT_EQ(Eval("kod.project.switchToNormalView() && kod.project.isInFullScreenMode"), "false");
    EXPECT_FALSE(RecordStored());
    auto const posted = host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand");
    auto const handled = host::HostLog::Instance().EntriesOf("NQL::Handler::Command");
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(posted[0].args, (std::vector<std::string> {"workspace manager", "'FsCm'"}));
    EXPECT_EQ(handled[0].args, (std::vector<std::string> {"program monitor", "'FsCm'"}));
    EXPECT_EQ(Eval("typeof kod.project.isInFullScreenMode"), "boolean");  // a property, not a call
}

TEST_F(MonitorTest, WithoutMonitorOrTargetTheMembersAreFalse)
{
    ProgramMonitor::SetFullScreen(true);
    ProgramMonitor::Close();
    EXPECT_EQ(Eval("[kod.project.switchToNormalView(), kod.project.playMovie(), kod.project.pauseMovie(), "
                   "kod.project.movieStepForward(), kod.project.movieStepBackward()].join()"),
        "false,false,false,false,false");
    EXPECT_EQ(Eval("kod.project.isInFullScreenMode"), "false");  // no one answered
    EXPECT_FALSE(RecordStored());
    TVN::Commander::SetTarget(nullptr);
    EXPECT_EQ(Eval("kod.project.switchToFullScreenView()"), "false");
    EXPECT_EQ(Count("NQL::Handler::Command") + Count("TVN::Commander::PostCommand"), 0u);
}

TEST_F(MonitorTest, MoviePlaybackAndSteppingReachTheMonitor)
{
    EXPECT_EQ(Eval("kod.project.playMovie()"), "true");
    EXPECT_TRUE(ProgramMonitor::IsPlaying());
    EXPECT_EQ(Eval("kod.project.pauseMovie()"), "true");
    EXPECT_FALSE(ProgramMonitor::IsPlaying());
    std::int64_t const start = Playhead();
    EXPECT_EQ(Eval("kod.project.movieStepForward() && kod.project.movieStepForward() && "
                   "kod.project.movieStepBackward()"),
        "true");
    EXPECT_GT(Playhead(), start);
    // At the sequence's end a step forward stays there.
    EXPECT_EQ(Eval("var s = kod.project.sequence; s.setCTI(36000); var end = s.CTI.ticks;"
                   "[kod.project.movieStepForward(), s.CTI.ticks == end, end > 0].join()"),
        "true,true,true");
    std::vector<std::string> commands;
    for (auto const& entry : host::HostLog::Instance().EntriesOf("NQL::Handler::Command"))
        commands.push_back(entry.args.at(1));
    EXPECT_EQ(commands, (std::vector<std::string> {"'Play'", "6500", "'StpF'", "'StpF'", "'StpB'", "'StpF'"}));

    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(6500, refused);
    EXPECT_EQ(Eval("kod.project.pauseMovie()"), "false");
}

}  // namespace
}  // namespace objectmodeltest
