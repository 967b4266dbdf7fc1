/*
 * Publishes a title object and a goal screen object as script globals and checks what scripts get
 * back against the host's model, command log and shown flag. The title test changes the model
 * between two reads of one object; the goal screen tests steer the outcome through the shown flag,
 * a refusing reaction and the command target.
 */
#include "DOM/component/GoalScreenObject.h"
#include "DOM/component/TitleObject.h"
#include "ObjectModelFixture.h"
#include "base/Reactions.h"
#include "tvn/Application.h"

namespace objectmodeltest {
namespace {

class TitleAndGoalScreenTest : public ObjectModelTest {
protected:
    std::size_t PostedCommands() const
    {
        return host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand").size();
    }
};

TEST_F(TitleAndGoalScreenTest, TheTitleTextIsAskedAtEveryRead)
{
    Open("items.json");
    EntryId const clip = State().project.masterClips.at(2);  // "Title 01"
    Publish("title", ObjectPtr(new KVR::DOM::TitleObject(host::views::ViewOfMasterClip(clip))));
    EXPECT_EQ(Eval("[typeof title.getText, title.getText].join()"), "string,Hello");
    // The object is not published again, so the second read can only give the new text by going
    // back to the clip.
    HostModel::Instance().Edit([clip](host::model::ProjectState& state) {
        state.masterClips.at(clip).media.at(0).titleText = u"Goodbye";
        return true;
    });
    EXPECT_EQ(Eval("title.getText"), "Goodbye");
    Publish("plain",
        ObjectPtr(new KVR::DOM::TitleObject(host::views::ViewOfMasterClip(State().project.masterClips.at(0)))));
    Publish("empty", ObjectPtr(new KVR::DOM::TitleObject(MK::IMasterClipRef())));
    // join() writes an empty string, null and undefined alike as nothing, so "|" shows only that
    // neither title yielded text.
    EXPECT_EQ(Eval("[plain.getText, empty.getText].join('|')"), "|");
}

TEST_F(TitleAndGoalScreenTest, ClosingTheGoalScreenPostsItsCommandOnlyWhileItIsShown)
{
    Publish("goal", ObjectPtr(new KVR::DOM::GoalScreenObject));
    // With no goal screen shown the call still counts as a success: true, with nothing posted.
    EXPECT_EQ(Eval("goal.closeGoalScreen()"), "true");
    EXPECT_EQ(PostedCommands(), 0u);

    TVN::Application::Instance().SetGoalScreenShown(true);
    EXPECT_EQ(Eval("goal.closeGoalScreen()"), "true");
    ASSERT_EQ(PostedCommands(), 1u);
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand")[0].args,
        (std::vector<std::string> {"workspace manager", "1916"}));
    EXPECT_FALSE(TVN::Application::Instance().IsGoalScreenShown());  // the host closed it
}

TEST_F(TitleAndGoalScreenTest, AGoalScreenThatCannotBeClosedReportsFalse)
{
    Publish("goal", ObjectPtr(new KVR::DOM::GoalScreenObject));
    TVN::Application::Instance().SetGoalScreenShown(true);
    host::Reactions::Command refuse;
    refuse.accept = false;
    // A refused command is logged all the same: it is the one counted at the end.
    host::Reactions::Instance().OnCommand(1916, refuse);
    EXPECT_EQ(Eval("goal.closeGoalScreen()"), "false");
    TVN::Commander::SetTarget(nullptr);
    EXPECT_EQ(Eval("goal.closeGoalScreen()"), "false");
    EXPECT_EQ(PostedCommands(), 1u);  // nothing posted without a target
    EXPECT_TRUE(TVN::Application::Instance().IsGoalScreenShown());
}

}  // namespace
}  // namespace objectmodeltest
