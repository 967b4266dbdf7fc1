/*
 * Drives undo, redo and the mode switches of the project object through scripts, and checks them
 * against the host's model, UIModes and the commands in the host log. SetUp opens a project and
 * leaves the script variables project and beach for the evaluations that follow, so these tests
 * depend on variables living on between calls to Eval. Undo is judged by what scripts and the
 * model read afterwards. A switch is judged by the command it posts, which depends on the
 * commander having a target and on the host accepting the command.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "DOM/project/AppObject.h"
#include "DOM/project/ProjectObject.h"
#include "RootFixture.h"
#include "app/UIModes.h"
#include "base/Reactions.h"
#include "tvn/Commander.h"

namespace objectmodeltest {
namespace {

using host::UIModes;

class HistoryAndModesTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        host::SimulatedHost::OpenProjectText(FixtureText("tree.json"));
        // Besides setting up the variables, this confirms that the first item is the clip the
        // tests expect, before they edit it.
        ASSERT_EQ(Eval("var project = kod.project; var beach = project.getItemAt(0).clip; beach.name"), "Beach.mov");
    }
    // Gives a reference into the open project's state, so call it anew after each edit rather than
    // keep the result, and not once the project is closed.
    static host::model::MasterClip const& Beach()
    {
        host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
        return state.masterClips.at(state.project.masterClips.at(0));
    }
    // Counts the direct children of the root bin; what lies inside other bins isn't included.
    static std::size_t RootEntries()
    {
        host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
        return state.projectItems.at(state.project.rootBin).children.size();
    }
    // The command is the second logged argument. Numeric ids appear as digits and four-character
    // ones in single quotes, as in 'VsTy'.
    static std::vector<std::string> Posted()
    {
        std::vector<std::string> commands;
        for (auto const& entry : host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand"))
            commands.push_back(entry.args.at(1));
        return commands;
    }
};

TEST_F(HistoryAndModesTest, UndoAndRedoRevertAndReapplyARealEdit)
{
    EXPECT_EQ(Eval("[project.undo(), project.redo(), project.undoStack().length, project.undoStackIndex()].join()"),
        "true,true,0,0");  // nothing to undo is no failure
    std::size_t const entries = RootEntries();
    // The && yields the result of newBin only if the in point was set, so "true" covers both
    // edits.
    ASSERT_EQ(Eval("beach.setInPoint(1.5) && project.newBin('Cuts')"), "true");
    EXPECT_EQ(RootEntries(), entries + 1);
    EXPECT_EQ(Eval("[project.undoStack().join('|'), project.undoStackIndex()].join()"),
        "Set In Point|New Bin,2");  // as the Edit menu reads them
    EXPECT_EQ(Eval("project.undo()"), "true");
    EXPECT_EQ(RootEntries(), entries);
    // The index counts the edits in effect while the stack keeps the names of undone ones too: 2
    // after both edits, 0 after two undos and 1 after one redo, with the length staying 2.
    EXPECT_EQ(Eval("project.undo() && project.undoStackIndex()"), "0");
    EXPECT_FALSE(Beach().videoPoints.in);
    EXPECT_EQ(Eval("project.undoStack().length"), "2");  // both can be redone
    EXPECT_EQ(Eval("project.redo() && project.undoStackIndex()"), "1");
    EXPECT_TRUE(Beach().videoPoints.in);
    // Redo brought back the first edit, the in point, and not the bin, so the edits return in the
    // order they were made.
    EXPECT_EQ(RootEntries(), entries);
}

// After undo and redo the host asks for its lists to be rebuilt, so what a script reads is the
// project as undo or redo left it.
TEST_F(HistoryAndModesTest, ReadsAfterUndoAndRedoSeeTheProjectAsItIsThen)
{
    // The process id keeps runs in the same temporary folder apart. The content needn't be a real
    // movie for the import to succeed.
    std::string const movie = ::testing::TempDir() + "history-" + std::to_string(getpid()) + ".mov";
    std::ofstream(movie) << "data";
    struct Case {
        std::string edit;
        std::string read;
    };
    Case const cases[] = {
        {"project.sequence.addTracks()", "[project.sequence.numVideoTracks, project.sequence.numAudioTracks].join()"},
        {"project.sequence.removeTracks()", "project.sequence.numVideoTracks"},
        {"project.newBin('Cuts')", "[project.numBins, project.getBinAt(project.numBins - 1).name].join()"},
        {"project.importFiles('" + movie + "')",
            "[project.numItems, project.getItemAt(project.numItems - 1).name].join()"},
    };
    // Each case ends undone, so the next one starts from the same project.
    for (Case const& c : cases) {
        std::string const before = Eval(c.read);
        EXPECT_EQ(Eval(c.edit), "true") << c.edit;
        std::string const after = Eval(c.read);
        // Without this an edit that changed nothing would pass the undo and redo checks below.
        EXPECT_NE(after, before) << c.edit;
        EXPECT_EQ(Eval("project.undo(); " + c.read), before) << c.edit;
        // Asked of the project object held since SetUp and of one fetched now, since both have to
        // follow the rebuilt lists.
        EXPECT_EQ(Eval("project.sequence.refreshAllTracks() && kod.project.sequence.refreshAllTracks()"), "true")
            << c.edit;
        EXPECT_EQ(Eval("project.redo(); " + c.read), after) << c.edit;
        EXPECT_EQ(Eval("project.undo(); " + c.read), before) << c.edit;
    }
    // A bin made after an undone one comes where the undone one was, not after a dead entry.
    EXPECT_EQ(Eval("project.newBin('Again'); [project.numBins, project.getBinAt(2).name].join()"), "3,Again");
    std::remove(movie.c_str());
}

// The host closed its project behind the object's back: nothing to undo in, and nothing is called.
TEST_F(HistoryAndModesTest, WithoutAnOpenProjectUndoIsRefused)
{
    // Closes the model directly, so the script's project variable still refers to the object of
    // the closed project.
    host::model::HostModel::Instance().Close();
    EXPECT_EQ(Eval("[project.undo(), project.redo()].join()"), "false,false");
    EXPECT_EQ(Count("LT::Undo") + Count("LT::Redo"), 0u);
    // Reading the stack has no false to return, so it raises an error where undo and redo just
    // refuse.
    EXPECT_EQ(Eval("project.undoStack()"), kBadArguments);
    EXPECT_EQ(Eval("project.undoStackIndex()"), kBadArguments);
}

TEST_F(HistoryAndModesTest, ModeAndViewSwitchesPostTheirCommands)
{
    struct Case {
        char const* script;
        char const* command;
    };
    Case const cases[] = {
        {"project.switchToSceneMode()", "5506"},
        {"project.switchToTrackMode()", "5507"},
        {"project.switchToHoardexView()", "12212"},
        {"project.switchToProjectView()", "13200"},
        {"project.switchToQuickMode()", "1906"},
        {"project.switchToExpertMode()", "1907"},
        {"project.switchToVideoStoryMode()", "'VsTy'"},
    };
    for (Case const& c : cases) {
        // With an empty log, the comparison below also proves that the member posted one command
        // and no more.
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval(c.script), "true") << c.script;
        EXPECT_EQ(Posted(), std::vector<std::string> {c.command}) << c.script;
    }
    // Holds because the video story switch is the last in the table; a row added after it could
    // change the mode.
    EXPECT_EQ(UIModes::GetEditing(), UIModes::Editing::kVideoStory);
    EXPECT_EQ(
        Eval("project.switchToSceneMode() && project.switchToHoardexView() && project.switchToQuickMode()"), "true");
    // Timeline, organizer and editing modes are kept apart, so the three switches all last, and
    // quick mode replaces the video story.
    EXPECT_EQ(UIModes::GetTimeline(), UIModes::Timeline::kScene);
    EXPECT_EQ(UIModes::GetOrganizer(), UIModes::Organizer::kCatalogue);
    EXPECT_EQ(UIModes::GetEditing(), UIModes::Editing::kQuick);

    // The host now refuses the expert command. The member has to report that, and the mode must
    // stay as it was.
    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(1907, refused);
    EXPECT_EQ(Eval("project.switchToExpertMode()"), "false");
    EXPECT_EQ(UIModes::GetEditing(), UIModes::Editing::kQuick);
}

// The workspace message makes the workspace manager the target again, so its commands reach it
// wherever the focus was; the others need a target.
TEST_F(HistoryAndModesTest, WithoutACommandTargetOnlyWorkspaceSwitchesPost)
{
    TVN::Commander::SetTarget(nullptr);
    EXPECT_EQ(Eval("[project.switchToSceneMode(), project.switchToProjectView()].join()"), "false,false");
    EXPECT_EQ(Posted().size(), 0u);
    EXPECT_EQ(Eval("project.switchToQuickMode()"), "true");
    EXPECT_EQ(Posted(), std::vector<std::string> {"1906"});
}

TEST_F(HistoryAndModesTest, TheEditWorkspaceShowsTitlesOrClipArt)
{
    // Reaches the C++ object behind the script's kod, since the member is called here with enum
    // values directly. The cast isn't checked, so it relies on kod being an AppObject.
    auto* const root = static_cast<KVR::DOM::AppObject*>(
        KVR::Engine::ScriptEnv::Get().GetScriptEngine()->GetScriptObject(u"kod").get());
    ASSERT_NE(root, nullptr);
    // Keeps the project object alive while the plain pointer below is in use.
    ObjectPtr const held = root->GetProject();
    auto* const project = static_cast<KVR::DOM::ProjectObject*>(held.get());
    EXPECT_TRUE(project->SwitchToEditWorkspace(LT::ScriptActions::kEditView_Titles));
    EXPECT_EQ(UIModes::GetEditPanel(), UIModes::EditPanel::kTitles);
    TVN::Commander::SetTarget(nullptr);
    // For the value 2 no panel command follows, so the call fails even though the target has been
    // set again.
    EXPECT_FALSE(project->SwitchToEditWorkspace(static_cast<LT::ScriptActions::EditViewID>(2)));
    EXPECT_NE(TVN::Commander::GetTarget(), nullptr);  // the workspace message went out all the same
    // The one entry comes from the titles call above; the refused call posted nothing.
    EXPECT_EQ(Posted(), std::vector<std::string> {"'WnTm'"});
}

}  // namespace
}  // namespace objectmodeltest
