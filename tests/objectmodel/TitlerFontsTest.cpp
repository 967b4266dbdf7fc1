/*
 * Drives the script object `titler` through Eval and checks what reaches the open title: the look
 * it stores, the calls logged for the font and style managers, and the messages sent. The font
 * setters find a family in the titler library, ask the font manager for a font, store its name,
 * style and flags together and send one message. In the font cases a setter that returns false
 * leaves the look alone and sends nothing. Counting the logged calls shows whether a refusal came
 * before or after the manager was asked.
 */
#include "TitlerFixture.h"

namespace objectmodeltest {
namespace {

using host::model::FontFamily;

constexpr char const* kMatch = "Glyphsmith::GSFontManager::MatchFontWithinFamily";
constexpr char const* kSelection = "Glyphsmith::GSFontManager::GetFontFromSelection";
constexpr char const* kApplyStyle = "Glyphsmith::GSStyleManager::ApplyStyleToTitle";
std::vector<std::string> const kChanged = {"TextAndStylePropertyChanged", ""};

class TitlerFontsTest : public TitlerTest {
protected:
    // Writes straight into the open title's look, past the script object, so no match is asked for
    // and no message is sent. The names are not checked, which lets a case start from a family the
    // library does not hold.
    void UseFont(kelcore::UTF16String family, kelcore::UTF16String style, bool bold, bool italic)
    {
        Look().fontFamily = std::move(family);
        Look().fontStyle = std::move(style);
        Look().bold = bold;
        Look().italic = italic;
    }
    std::string Font() const
    {
        // The style name and the flags are written apart, so a font stored with flags that do not
        // fit its name shows up: Bold Italic with both flags reads "Sans Bold Italic b i".
        return kelcore::utility::UTF16toStdString(Look().fontFamily + u" " + Look().fontStyle)
            + (Look().bold ? " b" : "") + (Look().italic ? " i" : "");
    }
    void AddFamily(FontFamily family)
    {
        // Works on a copy and sets the whole library back. The new family goes last, so the
        // positions of the families before it stay as they were.
        host::model::TitlerLibrary library = Titler().Library();
        library.fonts.push_back(std::move(family));
        Titler().SetLibrary(std::move(library));
    }
};

TEST_F(TitlerFontsTest, BoldAndItalicAskForTheStyleOfBothFlagsInTheCurrentFamily)
{
    struct Case {
        char const* call;
        bool bold;
        bool italic;
        char const* asked;
        char const* stored;
    };
    Case const cases[] = {
        {"setFontBold(true)", false, true, "Bold Italic", "Sans Bold Italic b i"},
        {"setFontBold(false)", false, false, "Regular", "Sans Regular"},
        {"setFontItalic(true)", true, false, "Bold Italic", "Sans Bold Italic b i"},
        {"setFontItalic(false)", true, true, "Bold", "Sans Bold b"},
        // Already bold: still matched, stored and told.
        {"setFontBold(true)", true, false, "Bold", "Sans Bold b"},
    };
    for (Case const& c : cases) {
        // The old style name plays no part: the style asked for comes from the two flags once the
        // call has changed one of them. With italic already set, setFontBold(true) asks for "Bold
        // Italic".
        UseFont(u"Sans", u"Whatever", c.bold, c.italic);
        // Without this, the counts of one below would take in the calls and messages of the cases
        // before.
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval(std::string("titler.") + c.call), "true") << c.call;
        ASSERT_EQ(Calls(kMatch).size(), 1u) << c.call;
        EXPECT_EQ(Calls(kMatch)[0].args.at(0), c.asked) << c.call;
        // Argument 3 is the family's position in the library, and Sans comes first.
        EXPECT_EQ(Calls(kMatch)[0].args.at(3), "0") << c.call;
        EXPECT_EQ(Font(), c.stored) << c.call;
        EXPECT_EQ(Messages(), (std::vector<std::vector<std::string>> {kChanged})) << c.call;
    }
}

// A refusal can come at two points. For Mono the match is asked for, once per call, and the font
// is not stored because it lacks the flag. For Gone there is no family position to pass, so the
// count stays at 2.
TEST_F(TitlerFontsTest, AFamilyWithoutTheFlagOrOutsideTheTableChangesNothing)
{
    UseFont(u"Mono", u"Regular", false, false);
    EXPECT_EQ(Eval("titler.setFontItalic(true)"), "false");
    EXPECT_EQ(Eval("titler.setFontBold(true)"), "false");
    EXPECT_EQ(Calls(kMatch).size(), 2u);
    // A font whose family is not installed: no family to match in.
    UseFont(u"Gone", u"Regular", false, false);
    EXPECT_EQ(Eval("[titler.setFontBold(true), titler.setFontStyle('Bold')].join()"), "false,false");
    EXPECT_EQ(Calls(kMatch).size(), 2u);
    EXPECT_TRUE(Calls(kSelection).empty());
    EXPECT_EQ(Font(), "Gone Regular");
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Session().pendingEdit);
}

TEST_F(TitlerFontsTest, ANewFamilyKeepsTheStyleItHas)
{
    UseFont(u"Sans", u"Bold", true, false);
    EXPECT_EQ(Eval("titler.setFontName('Serif')"), "true");
    EXPECT_EQ(Font(), "Serif Bold b");
    // No bold in the family: its nearest font all the same.
    EXPECT_EQ(Eval("titler.setFontName('Mono')"), "true");
    EXPECT_EQ(Font(), "Mono Regular");
    EXPECT_EQ(Messages().size(), 2u);

    // Family names are compared with their case, and neither of these misses gets as far as a
    // match.
    EXPECT_EQ(Eval("titler.setFontName('mono')"), "false");
    EXPECT_EQ(Eval("titler.setFontName('')"), "false");
    EXPECT_EQ(Calls(kMatch).size(), 2u);
    // A family can be listed and still hold no styles; naming it then fails and Mono Regular
    // stays.
    AddFamily({u"Empty", {}});
    EXPECT_EQ(Eval("titler.setFontName('Empty')"), "false");
    EXPECT_EQ(Font(), "Mono Regular");
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(TitlerFontsTest, TwoFamiliesOfOneNameAreBothListedAndTheFirstIsTaken)
{
    // Each Twin holds a different style, so the font stored tells which one was taken. Four
    // families stand before them, which puts the first at position 4 and the second at 5.
    AddFamily({u"Twin", {{u"Regular", false, false}}});
    AddFamily({u"Twin", {{u"Bold", true, false}}});
    EXPECT_EQ(Eval("titler.getFontList().join()"), "Sans,Serif,Mono,Script,Twin,Twin");
    EXPECT_EQ(Eval("titler.setFontName('Twin')"), "true");
    EXPECT_EQ(Calls(kMatch).at(0).args.at(3), "4");
    EXPECT_EQ(Font(), "Twin Regular");
}

TEST_F(TitlerFontsTest, AStyleIsChosenByItsNameInTheCurrentFamily)
{
    EXPECT_EQ(Eval("titler.setFontStyle('Italic')"), "true");
    // Family and style are passed as numbers, 0 for Sans as in the match calls and 2 for Italic.
    // The italic flag is stored along with the style name.
    EXPECT_EQ(Calls(kSelection).at(0).args, (std::vector<std::string> {"0", "2"}));
    EXPECT_EQ(Font(), "Sans Italic i");
    EXPECT_EQ(Messages(), (std::vector<std::vector<std::string>> {kChanged}));
    // Not a style of the family: the font manager is not asked.
    EXPECT_EQ(Eval("titler.setFontStyle('Oblique')"), "false");
    EXPECT_EQ(Eval("titler.setFontStyle('italic')"), "false");
    EXPECT_EQ(Calls(kSelection).size(), 1u);
    EXPECT_EQ(Font(), "Sans Italic i");
}

TEST_F(TitlerFontsTest, ATextStyleIsAppliedByNameAndToldWithTheTitlesClipName)
{
    EXPECT_EQ(Eval("titler.getTextStyleList().join()"), "Plain,Headline,Caption");
    EXPECT_EQ(Eval("titler.setTextStyle('Headline')"), "true");
    EXPECT_EQ(
        Calls(kApplyStyle).at(0).args, (std::vector<std::string> {"2", "whole title", "style size", "style color"}));
    EXPECT_EQ(Font(), "Serif Bold b");
    EXPECT_EQ(Look().size, 72.0);
    EXPECT_EQ(Messages(), (std::vector<std::vector<std::string>> {{"StyleClicked", "Title 01"}}));

    // No such style, or no title to give it to: nothing is applied.
    EXPECT_EQ(Eval("titler.setTextStyle('headline')"), "false");
    Titler().Close();
    EXPECT_EQ(Eval("titler.setTextStyle('Plain')"), "false");
    // Still the one call made for Headline: both refusals came before the style manager was asked.
    EXPECT_EQ(Calls(kApplyStyle).size(), 1u);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(TitlerFontsTest, WithoutItsManagersTheTitlerListsNothingAndChangesNothing)
{
    host::model::TitlerLibrary library = Titler().Library();
    library.hasFontManager = false;
    library.hasStyleManager = false;
    Titler().SetLibrary(library);
    EXPECT_EQ(Eval("[titler.getFontList().length, titler.getTextStyleList().length].join()"), "0,0");
    EXPECT_EQ(Eval("[titler.setFontBold(true), titler.setFontName('Serif'), titler.setFontStyle('Bold'),"
                   " titler.setTextStyle('Plain')].join()"),
        "false,false,false,false");
    // The local copy still has its style manager switched off. With the font manager back and
    // Serif in the library, the text properties are all that setFontName lacks.
    library.hasTextProperties = false;
    library.hasFontManager = true;
    Titler().SetLibrary(library);
    EXPECT_EQ(Eval("[titler.setFontSize(10), titler.setFontName('Serif')].join()"), "false,false");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Font(), "Sans Regular");
}

TEST_F(TitlerFontsTest, PresetsAndSavedStylesGoThroughTheTitlerLibrary)
{
    EXPECT_EQ(Eval("titler.setTextAnimation('Typewriter')"), "true");
    EXPECT_EQ(Look().animation, u"Typewriter");
    // An unknown preset returns true as well, so the result does not tell whether the animation
    // changed; only the look does.
    EXPECT_EQ(Eval("titler.setTextAnimation('No Such Preset')"), "true");
    EXPECT_EQ(Look().animation, u"Typewriter");

    EXPECT_EQ(Eval("titler.setFontSize(33)"), "true");
    EXPECT_EQ(Eval("titler.saveStyleByDefaultName()"), "true");
    EXPECT_EQ(Messages().back(), (std::vector<std::string> {"SaveStyle"}));
    EXPECT_EQ(Eval("titler.getTextStyleList().join()"), "Plain,Headline,Caption,Custom Style 1");
    // Moves the size away from 33, so that only the saved style can bring it back.
    EXPECT_EQ(Eval("titler.setFontSize(10)"), "true");
    EXPECT_EQ(Eval("titler.setTextStyle('Custom Style 1')"), "true");
    EXPECT_EQ(Look().size, 33.0);
    EXPECT_EQ(Look().animation, u"Typewriter");
}

}  // namespace
}  // namespace objectmodeltest
