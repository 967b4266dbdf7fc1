/*
 * Evaluates scripts against the global `app` object and checks both the answer, compared as text,
 * and what reached the simulated host, read from the host log or the project model. The fixture
 * starts the host before each test and stops it afterwards; a test that needs a project opens the
 * demo one itself. The log is shared with the host and keeps growing, so a test that expects it to
 * be empty clears it after its own setup. Parts of the host are switched off to reach the answers
 * given without them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AutomationFixture.h"
#include "base/Reactions.h"
#include "kelui/UINodeManager.h"
#include "model/ProjectState.h"
#include "tvn/Command.h"
#include "tvn/Commander.h"
#include "tvn/DocumentManager.h"

namespace entrytest {
namespace {

// Nothing is escaped, so a quote or a backslash in the text would end or change the script
// literal; the callers pass file paths.
std::string Quoted(std::string const& text)
{
    return "'" + text + "'";
}

class ApplicationObjectTest : public AutomationTest {
protected:
    // The demo project, saved to a file of the test's own and open from there.
    std::string SaveDemoProject()
    {
        host::SimulatedHost::OpenDemoProject();
        std::string const path = folder.Path() + "/demo.json";
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed save the path is still returned.
        EXPECT_TRUE(host::SimulatedHost::SaveProjectFile(path));
        return path;
    }
};

TEST_F(ApplicationObjectTest, ProjectMethodsCreateOpenSaveAndCloseTheHostsProject)
{
    std::string const file = SaveDemoProject();

    EXPECT_EQ(Eval("app.newProject('Holiday', '')"), "true");
    ASSERT_NE(OpenProject(), nullptr);
    EXPECT_EQ(OpenProject()->project.name, u"Holiday");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("TVN::DocumentManager::NewProject").back().args,
        (std::vector<std::string> {"Holiday", ""}));
    EXPECT_EQ(Eval("app.save()"), "false");  // a new project has no file yet

    EXPECT_EQ(Eval("app.openProject(" + Quoted(file) + ")"), "true");
    ASSERT_NE(OpenProject(), nullptr);
    EXPECT_EQ(OpenProject()->project.path, file);
    EXPECT_EQ(Eval("app.isDocumentOpen()"), "true");
    EXPECT_EQ(Eval("app.save()"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("TVN::DocumentManager::Save").back().args,
        (std::vector<std::string> {file, "0", "1", "1"}));

    EXPECT_EQ(Eval("app.openProject(" + Quoted(folder.Path() + "/missing.json") + ")"), "false");
    // The failed open neither closed nor replaced the project that was open before.
    EXPECT_EQ(OpenProject()->project.path, file);

    EXPECT_EQ(Eval("app.close()"), "true");
    EXPECT_EQ(OpenProject(), nullptr);
    // The array is evaluated from left to right and joined into one text; closing again with
    // nothing open answers false.
    EXPECT_EQ(Eval("[app.isDocumentOpen(), app.close()].join()"), "false,false");
}

TEST_F(ApplicationObjectTest, WithoutADocumentManagerTheProjectMethodsAnswerFalseAndLeaveTheProject)
{
    std::string const file = SaveDemoProject();
    TVN::DocumentManager::SetPresent(false);
    // Cleared after the setup, so that the empty log below speaks for the five script calls alone.
    host::HostLog::Instance().Clear();

    std::vector<std::string> const calls
        = {"isDocumentOpen()", "close()", "save()", "openProject(" + Quoted(file) + ")", "newProject('Holiday', '')"};
    for (std::string const& call : calls)
        EXPECT_EQ(Eval("app." + call), "false") << call;
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
    ASSERT_NE(OpenProject(), nullptr);
    EXPECT_EQ(OpenProject()->project.path, file);
}

TEST_F(ApplicationObjectTest, MissingArgumentsReadAsEmptyTexts)
{
    // The first two calls still reach the document manager, with an empty text in place of each
    // missing argument, as the logged arguments show.
    EXPECT_EQ(Eval("[app.newProject(), app.openProject(), app.isDocument()].join()"), "false,false,false");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("TVN::DocumentManager::NewProject").back().args,
        (std::vector<std::string> {"", ""}));
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("TVN::DocumentManager::OpenProject").back().args,
        (std::vector<std::string> {""}));
}

TEST_F(ApplicationObjectTest, QuitPostsOneQuitCommandToTheTargetAndNothingWithoutOne)
{
    // typeof turns the lack of a result into a text that can be compared.
    EXPECT_EQ(Eval("typeof app.quit()"), "undefined");
    auto const posted = host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].args.at(1), TVN::CommandText(TVN::FourCharCode("quit")));

    TVN::Commander::SetTarget(nullptr);
    EXPECT_EQ(Eval("typeof app.quit()"), "undefined");
    // The log was not cleared, so a count still at 1 means that the second quit posted nothing.
    EXPECT_EQ(CallsOf("TVN::Commander::PostCommand"), 1u);
}

TEST_F(ApplicationObjectTest, AHostThatFailsOnQuitGivesBadArgumentList)
{
    host::Reactions::Command failing;
    failing.effect = [] { throw std::runtime_error("the host could not quit"); };
    host::Reactions::Instance().OnCommand(TVN::FourCharCode("quit"), failing);
    // The exception from the effect has to arrive as a script error numbered 20; a quit that ended
    // quietly would give "none".
    EXPECT_EQ(Eval(ErrorNumberOf("app.quit()")), "20");
    EXPECT_EQ(Eval("app.isDocumentOpen()"), "false");  // the object still answers
}

TEST_F(ApplicationObjectTest, IsDocumentTellsProjectFilesFromOtherFiles)
{
    struct Case {
        std::string path;
        char const* answer;
    };
    // Building the table also makes the files: a saved project, JSON of another format and plain
    // text. Nothing is written for the last path.
    std::vector<Case> const cases = {
        {SaveDemoProject(), "true"},
        {folder.Write("notes.json", "{\"format\": \"notes\"}"), "false"},
        {folder.Write("clip.txt", "not a project"), "false"},
        {folder.Path() + "/missing.json", "false"},
    };
    for (Case const& c : cases) {
        // Asked twice: the object keeps nothing between calls.
        EXPECT_EQ(Eval("app.isDocument(" + Quoted(c.path) + ")"), c.answer) << c.path;
        EXPECT_EQ(Eval("app.isDocument(" + Quoted(c.path) + ")"), c.answer) << c.path;
    }
}

TEST_F(ApplicationObjectTest, UndoAndRedoRevertAndReapplyTheLastEditOfTheOpenProject)
{
    host::SimulatedHost::OpenDemoProject();
    // Copied before the edit, since the check after the undo needs the old text.
    kelcore::UTF16String const before = OpenProject()->project.name;
    ASSERT_TRUE(host::model::HostModel::Instance().Edit([](host::model::ProjectState& state) {
        state.project.name = u"Renamed";
        return true;
    }));

    EXPECT_EQ(Eval("app.undo()"), "true");
    EXPECT_EQ(OpenProject()->project.name, before);
    EXPECT_EQ(Eval("app.redo()"), "true");
    EXPECT_EQ(OpenProject()->project.name, u"Renamed");
}

TEST_F(ApplicationObjectTest, UndoAndRedoWithoutAProjectReportFailureAndAskNothing)
{
    EXPECT_EQ(Eval("[app.undo(), app.redo()].join()"), "false,false");
    EXPECT_EQ(CallsOf("LT::Undo") + CallsOf("LT::Redo"), 0u);
}

TEST_F(ApplicationObjectTest, IsShowingModalDialogAsksTheNodeManager)
{
    kelui::ui::UI_NodeManager* const nodes = kelui::ui::UI_NodeManager::Get(false);
    ASSERT_NE(nodes, nullptr);
    nodes->SetModalWindow(true);
    EXPECT_EQ(Eval("app.isShowingModalDialog()"), "true");
    nodes->SetModalWindow(false);
    EXPECT_EQ(Eval("app.isShowingModalDialog()"), "false");

    // Set to true again before the manager is taken away, so that the false below can only come
    // from its absence.
    nodes->SetModalWindow(true);
    kelui::ui::UI_NodeManager::SetPresent(false);
    EXPECT_EQ(Eval("app.isShowingModalDialog()"), "false");
}

TEST_F(ApplicationObjectTest, StartSyncEngineDoesNothing)
{
    host::HostLog::Instance().Clear();
    EXPECT_EQ(Eval("typeof app.StartSyncEngine()"), "undefined");
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

}  // namespace
}  // namespace entrytest
