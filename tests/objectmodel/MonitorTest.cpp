/*
 * Drives the program monitor through the members of the project and root objects and checks the
 * answers, the commands in the host's log and the playhead of the active sequence. Entering full
 * screen is posted to the workspace manager, while leaving it, playing, pausing and stepping go to
 * the monitor itself, so closing the monitor and removing the command target make different
 * members fail. Playback moves on with the host's clock while a script waits, so playhead checks
 * follow a wait or a pause.
 */
#include "RootFixture.h"
#include "app/ProgramMonitor.h"
#include "base/Reactions.h"
#include "kelmediatypes/FrameRate.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "model/TimelineEdits.h"
#include "tvn/Commander.h"

namespace objectmodeltest {
namespace {

using host::ProgramMonitor;

// The helpers read the host's state directly, so that a script's answer can be checked against it.
class MonitorTest : public RootTest {
protected:
    // Position of the active sequence in ticks, read afresh at each call. A project must be open,
    // since the pointer is used unchecked.
    static std::int64_t Playhead()
    {
        host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
        return state.sequences.at(state.project.activeSequence).playerPosition;
    }
    // Tells whether the record of the full-screen question is still in the repository; the tests
    // expect it gone after each answer.
    static bool RecordStored()
    {
        return static_cast<bool>(LT::ScriptActions::GetAutomationDataRepository()->GetItem(
            LT::ScriptActions::typeAutomationFullScreenStatus));
    }
};

TEST_F(MonitorTest, FullScreenRoundTrip)
{
    EXPECT_EQ(Eval("kod.project.isInFullScreenMode"), "false");
    // With && the script returns the second operand only if the switch itself succeeded, so "true"
    // stands for both.
    EXPECT_EQ(Eval("kod.project.switchToFullScreenView() && kod.project.isInFullScreenMode"), "true");
    EXPECT_EQ(Eval("kod.project.switchToNormalView() && kod.project.isInFullScreenMode"), "false");
    EXPECT_FALSE(RecordStored());
    // Both lists are taken before the further switches below, so each holds just the one entry of
    // the round trip.
    auto const posted = host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand");
    auto const handled = host::HostLog::Instance().EntriesOf("NQL::Handler::Command");
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(posted[0].args, (std::vector<std::string> {"workspace manager", "'FsCm'"}));
    EXPECT_EQ(handled[0].args, (std::vector<std::string> {"program monitor", "'FsCm'"}));
    EXPECT_EQ(Eval("typeof kod.project.isInFullScreenMode"), "boolean");  // a property, not a call
    // From the normal view, the normal view stays normal; the main window's command enters full
    // screen however often it is posted.
    EXPECT_EQ(Eval("kod.project.switchToNormalView() && kod.project.isInFullScreenMode"), "false");
    // Switching twice would end in the normal view if the command were a toggle.
    EXPECT_EQ(Eval("kod.project.switchToFullScreenView() && kod.project.switchToFullScreenView() && "
                   "kod.project.isInFullScreenMode"),
        "true");
}

// First the monitor is closed, then the command target is removed; each time the members that
// depend on it answer false instead of failing with an error.
TEST_F(MonitorTest, WithoutMonitorOrTargetTheMembersAreFalse)
{
    // Full screen is turned on before the monitor closes, so the false further down comes from the
    // missing answer and not from a normal view.
    ProgramMonitor::SetFullScreen(true);
    ProgramMonitor::Close();
    EXPECT_EQ(Eval("[kod.project.switchToNormalView(), kod.project.playMovie(), kod.project.pauseMovie(), "
                   "kod.project.movieStepForward(), kod.project.movieStepBackward()].join()"),
        "false,false,false,false,false");
    EXPECT_EQ(Eval("kod.project.isInFullScreenMode"), "false");  // no one answered
    EXPECT_FALSE(RecordStored());
    // Without a target there is nothing to post the full-screen command to.
    TVN::Commander::SetTarget(nullptr);
    EXPECT_EQ(Eval("kod.project.switchToFullScreenView()"), "false");
    // The sum is zero only if both counts are, so nothing was handled or posted in the whole test.
    EXPECT_EQ(Count("NQL::Handler::Command") + Count("TVN::Commander::PostCommand"), 0u);
}

TEST_F(MonitorTest, MoviePlaybackAndSteppingReachTheMonitor)
{
    EXPECT_EQ(Eval("kod.project.playMovie()"), "true");
    EXPECT_TRUE(ProgramMonitor::IsPlaying());
    EXPECT_EQ(Eval("kod.project.pauseMovie()"), "true");
    EXPECT_FALSE(ProgramMonitor::IsPlaying());
    // Two steps forward and one back leave the playhead one step past this position.
    std::int64_t const start = Playhead();
    EXPECT_EQ(Eval("kod.project.movieStepForward() && kod.project.movieStepForward() && "
                   "kod.project.movieStepBackward()"),
        "true");
    EXPECT_GT(Playhead(), start);
    // At the sequence's end a step forward stays there.
    EXPECT_EQ(Eval("var s = kod.project.sequence; s.setCTI(36000); var end = s.CTI.ticks;"
                   "[kod.project.movieStepForward(), s.CTI.ticks == end, end > 0].join()"),
        "true,true,true");
    // The second argument of each entry is the command; the first names the handler.
    std::vector<std::string> commands;
    for (auto const& entry : host::HostLog::Instance().EntriesOf("NQL::Handler::Command"))
        commands.push_back(entry.args.at(1));
    // Pausing shows up as 6500. The last step is the one at the sequence's end: it is handled and
    // answers true although the playhead stays.
    EXPECT_EQ(commands, (std::vector<std::string> {"'Play'", "6500", "'StpF'", "'StpF'", "'StpB'", "'StpF'"}));

    // A refusal by the monitor reaches the script as false.
    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(6500, refused);
    EXPECT_EQ(Eval("kod.project.pauseMovie()"), "false");
}

// Takes one sequence through pause, restart, the end and a new start, so each part relies on where
// the part before left the playhead.
TEST_F(MonitorTest, PlaybackMovesThePlayheadOnTheHostClockUntilPausedOrAtTheEnd)
{
    host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
    // Length of one frame in ticks, used below to check whole-frame positions and to turn ticks
    // into a frame count.
    std::int64_t const frame = state.sequences.at(state.project.activeSequence).videoFrameDuration;
    std::int64_t const end = host::model::SequenceEnd(state, state.sequences.at(state.project.activeSequence));
    // Logging is turned on before playback starts, so that the frame count below covers all of it.
    EXPECT_EQ(Eval("kod.enablePerformanceLogging() && kod.project.playMovie()"), "true");
    EXPECT_EQ(Eval("kod.wait(1000); kod.project.pauseMovie()"), "true");
    std::int64_t const paused = Playhead();
    // Playback moves in whole frames, so a pause never leaves the playhead inside one.
    EXPECT_EQ(paused % frame, 0);
    // One second of waiting may come out between 0.9 and 1.1 seconds, which leaves room for the
    // time the calls take.
    EXPECT_NEAR(static_cast<double>(paused) / static_cast<double>(kelmediatypes::kTicksPerSecond), 1.0, 0.1);
    // The wait of half a second after the pause adds no frames to the count.
    EXPECT_EQ(Eval("kod.wait(500); kod.getPlaybackStats()[0]"), "FramesPlayed:" + std::to_string(paused / frame));
    EXPECT_EQ(Playhead(), paused);  // paused: it stays
    EXPECT_NE(Eval("kod.getPlaybackDogEarDump().length > 5"), "false");

    // Started again it goes on from there, and stops at the end by itself.
    EXPECT_EQ(Eval("kod.startPlayback()"), "true");
    // Ten minutes on the host's clock, enough to play past the end of the sequence.
    EXPECT_EQ(Eval("kod.wait(600000); kod.getPlaybackStats().length"), "6");
    // The playhead stops exactly at the end and does not run on for the rest of the wait.
    EXPECT_EQ(Playhead(), end);
    EXPECT_FALSE(ProgramMonitor::IsPlaying());
    // At the end, playing starts from the beginning.
    EXPECT_EQ(Eval("kod.project.playMovie() && kod.project.playMovie()"), "true");
    // Had playback stayed at the end or gone on from the pause, the playhead could not be before
    // the paused position.
    EXPECT_LT(Playhead(), paused);
}

}  // namespace
}  // namespace objectmodeltest
