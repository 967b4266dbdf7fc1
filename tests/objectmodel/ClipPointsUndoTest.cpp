#include "RootFixture.h"
#include "model/HostModel.h"

namespace objectmodeltest {
namespace {

class ClipPointsUndoTest : public RootTest {};

// Setting the video and the audio point of a clip is one host action, so one undo takes both.
TEST_F(ClipPointsUndoTest, OneUndoTakesBackTheVideoAndTheAudioPoint)
{
    host::SimulatedHost::OpenProjectText(FixtureText("tree.json"));
    ASSERT_EQ(Eval("var beach = kod.project.getItemAt(0).clip; beach.name"), "Beach.mov");
    auto const clip = [] {
        host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
        return state.masterClips.at(state.project.masterClips.at(0));
    };
    for (char const* set : {"beach.setInPoint(1.5)", "beach.setOutPoint(3)"}) {
        ASSERT_EQ(Eval(set), "true") << set;
        EXPECT_EQ(host::model::HostModel::Instance().UndoCount(), 1u) << set;
        EXPECT_EQ(Eval("app.undo()"), "true") << set;
        EXPECT_FALSE(clip().videoPoints.in || clip().audioPoints.in || clip().videoPoints.out || clip().audioPoints.out)
            << set;
    }
}

}  // namespace
}  // namespace objectmodeltest
