/*
 * Checks how long the script object project.activeTitler lives, measured against the host's
 * titler. Reading it while a title is open makes the object, and later reads return the same one.
 * project.doneActiveTitler needs that object before it sends the close command to the effect
 * controls panel; once the titler has closed, the edit is in the clip and the next title gets a
 * new object. Variables declared in one Eval are used by later ones, so the order of the calls
 * matters.
 */
#include "TitlerFixture.h"
#include "app/EffectControlsPanel.h"
#include "base/Reactions.h"

namespace objectmodeltest {
namespace {

constexpr char const* kHandlerCommand = "NQL::Handler::Command";

class TitlerModeTest : public ProjectTest {
protected:
    // No title is open after this; each test opens its own, through OpenTitler or a double click.
    void SetUp() override
    {
        ProjectTest::SetUp();
        OpenAndBind("items.json");
    }
    static host::TitlerHost& Titler() { return host::TitlerHost::Instance(); }
    // ASSERT_TRUE returns from this helper only: after a failed open the test counts as failed but
    // still runs on.
    static void OpenTitler() { ASSERT_TRUE(Titler().Open(ClipNamed(u"Title 01").id)); }
    // Tells a close command that was sent and refused from one that was not sent at all.
    static std::size_t Commands() { return host::HostLog::Instance().EntriesOf(kHandlerCommand).size(); }
};

TEST_F(TitlerModeTest, TheTitlerObjectIsHandedOutOnlyWhileATitleIsOpen)
{
    // join writes null as nothing, hence the bare comma at the end. undefined would look the same,
    // so the next check compares with null itself.
    EXPECT_EQ(Eval("[project.inTitleMode(), project.activeTitler].join()"), "false,");
    EXPECT_EQ(Eval("project.activeTitler === null"), "true");
    OpenTitler();
    EXPECT_EQ(Eval("project.inTitleMode()"), "true");
    EXPECT_EQ(Eval("var first = project.activeTitler; first === project.activeTitler"), "true");
    EXPECT_EQ(Eval("typeof first.setFontSize"), "function");

    // Found closed: the object goes, and the next title gets a new one.
    Titler().Close();
    EXPECT_EQ(Eval("project.activeTitler"), "null");
    OpenTitler();
    EXPECT_EQ(Eval("project.activeTitler === first"), "false");
    // The old object still works on whatever title is open.
    EXPECT_EQ(Eval("first.setFontSize(20)"), "true");
    EXPECT_EQ(Titler().Session()->properties.size, 20.0);
}

TEST_F(TitlerModeTest, DoneClosesTheTitlerOnlyOnceTheObjectWasHandedOut)
{
    OpenTitler();
    EXPECT_EQ(Eval("project.inTitleMode()"), "true");  // asking makes no object
    EXPECT_EQ(Eval("project.doneActiveTitler()"), "false");
    EXPECT_TRUE(Titler().IsOpen());
    EXPECT_EQ(Commands(), 0u);

    EXPECT_EQ(Eval("var titler = project.activeTitler; titler.setFontSize(64)"), "true");
    EXPECT_EQ(Eval("project.doneActiveTitler()"), "true");
    EXPECT_FALSE(Titler().IsOpen());
    EXPECT_EQ(host::HostLog::Instance().EntriesOf(kHandlerCommand).at(0).args,
        (std::vector<std::string> {"effect controls", "18421"}));
    // Closing stored the edit into the clip.
    EXPECT_EQ(ClipNamed(u"Title 01").media.at(0).titleProperties.size, 64.0);
    EXPECT_EQ(Eval("[project.inTitleMode(), project.doneActiveTitler()].join()"), "false,false");

    OpenTitler();
    EXPECT_EQ(Eval("project.activeTitler === titler"), "false");
}

TEST_F(TitlerModeTest, DoneIsFalseWhenThePanelIsMissingOrRefuses)
{
    OpenTitler();
    EXPECT_EQ(Eval("var titler = project.activeTitler; titler !== null"), "true");
    host::Reactions::Command refuse;
    refuse.accept = false;
    host::Reactions::Instance().OnCommand(host::EffectControlsPanel::kCloseTitlerCommand, refuse);
    EXPECT_EQ(Eval("project.doneActiveTitler()"), "false");
    // The panel got the command and turned it down, so it is in the log. Once the panel is closed
    // below, nothing is sent and the count stays at 1.
    EXPECT_EQ(Commands(), 1u);
    host::EffectControlsPanel::Close();
    EXPECT_EQ(Eval("project.doneActiveTitler()"), "false");
    EXPECT_EQ(Commands(), 1u);
    EXPECT_TRUE(Titler().IsOpen());
    // The object was kept.
    EXPECT_EQ(Eval("project.activeTitler === titler"), "true");
}

// A double click opens a title clip in the titler; other clips open nothing here.
TEST_F(TitlerModeTest, ADoubleClickOpensATitleInTheTitler)
{
    // Declares first(type) for the Evals that follow. It returns the first item of the track with
    // that type text, or undefined when there is none.
    ASSERT_EQ(Eval("var track = project.sequence.getVideoTrackAt(0); function first(type) { "
                   "for (var i = 0; i < track.numItems; i++) if (track.getItemAt(i).type == type) "
                   "return track.getItemAt(i); } first('Title').name"),
        "Title 01");
    // A true result does not mean that a titler opened; the host's state has to be asked for that.
    EXPECT_EQ(Eval("first('Clip').doubleClick()"), "true");
    EXPECT_FALSE(Titler().IsOpen());
    EXPECT_EQ(Eval("[first('Title').doubleClick(), project.inTitleMode()].join()"), "true,true");
    ASSERT_TRUE(Titler().IsOpen());
    EXPECT_EQ(Titler().Session()->clip, ClipNamed(u"Title 01").id);
    // Reading activeTitler makes the object that doneActiveTitler needs, and && runs the close
    // only if the size was set.
    EXPECT_EQ(Eval("project.activeTitler.setFontSize(30) && project.doneActiveTitler()"), "true");
    EXPECT_EQ(ClipNamed(u"Title 01").media.at(0).titleProperties.size, 30.0);
}

}  // namespace
}  // namespace objectmodeltest
