/*
 * Follows replaceText from the script to the clip's media: the words go into the open title's
 * layout, the title is saved to binary, an executor action stores it, and a view refresh and two
 * messages close the call. The tests compare the session's text, the text stored in the clip and
 * the pending-edit flag, which part ways when the path is cut short. The host log, cleared once
 * the title is open, gives the order of the calls.
 */
#include "TitlerFixture.h"
#include "base/Reactions.h"

namespace objectmodeltest {
namespace {

constexpr char const* kSetAttribute = "Inscriber::Structure::SetAttribute";
constexpr char const* kExecute = "MK::IExecutor::Execute";
constexpr char const* kSetPendingEdit = "Glyphsmith::GSTitler::SetPendingEdit";

class TitleReplacementTest : public TitlerTest {
protected:
    // Reads the model, not the open layout, which is Session().text. The clip must have media,
    // since at(0) throws on an empty list.
    static kelcore::UTF16String StoredText(kelcore::UTF16String const& clip)
    {
        return ClipNamed(clip).media.at(0).titleText;
    }
    // The refresh and the two messages, as every replacement that reached the layout ends.
    static std::vector<std::string> const& Ending()
    {
        static std::vector<std::string> const ending
            = {"Inscriber::DoChangeRegionOfInterest", "Inscriber::CleanupLayout", "Inscriber::DrawDirtyAdornments",
                "Inscriber::DirtyRender", "TitleModified", "TitlerPropertyChanged"};
        return ending;
    }
    static std::vector<std::string> Tail(std::size_t count)
    {
        // The log must hold at least `count` calls, or the start would lie before begin(). With
        // the 13 calls of a full replacement and a count of 6, the copy starts at index 7, the
        // region-of-interest call.
        std::vector<std::string> const names = CallNames();
        return std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(count), names.end());
    }
};

TEST_F(TitleReplacementTest, TheNewTextIsStoredInTheClipsMediaAndTheViewRefreshed)
{
    EXPECT_EQ(Eval("titler.replaceText('New words')"), "true");
    EXPECT_EQ(Session().text, u"New words");
    EXPECT_EQ(StoredText(u"Title 01"), u"New words");
    EXPECT_FALSE(Session().pendingEdit);
    // The messages share the log with the calls, so this one list also proves that they come after
    // the store and the refresh.
    EXPECT_EQ(CallNames(),
        (std::vector<std::string> {"RXQ::FireTrigger", "RXQ::GetStructureFromPath", kSetAttribute,
            "Inscriber::ApplyAttributes", "Glyphsmith::GSTitler::SaveTitleToBinary", kExecute, kSetPendingEdit,
            "Inscriber::DoChangeRegionOfInterest", "Inscriber::CleanupLayout", "Inscriber::DrawDirtyAdornments",
            "Inscriber::DirtyRender", "TitleModified", "TitlerPropertyChanged"}));
    EXPECT_EQ(Calls("RXQ::FireTrigger").at(0).args,
        (std::vector<std::string> {"layout", "layout/actions/select", "all text"}));
    EXPECT_EQ(Calls(kSetAttribute).at(0).args,
        (std::vector<std::string> {"/layout/text attributes/text chain attributes", "contents", "New words"}));
    EXPECT_EQ(Titler().Window()->GetAdornmentManager()->DrawCount(), 1u);

    // One undoable edit of the clip.
    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(StoredText(u"Title 01"), u"Hello");
}

TEST_F(TitleReplacementTest, AnEmptyTextAndATextWithANulGoAllTheWay)
{
    EXPECT_EQ(Eval("titler.replaceText('')"), "true");
    EXPECT_EQ(StoredText(u"Title 01"), u"");
    // The doubled backslash leaves the escape to the script, which makes the NUL itself. The
    // stored text ends in front of it.
    EXPECT_EQ(Eval("titler.replaceText('before\\u0000after')"), "true");
    EXPECT_EQ(StoredText(u"Title 01"), u"before");
    // One store for each replacement: the empty text is not skipped.
    EXPECT_EQ(Calls(kExecute).size(), 2u);
}

TEST_F(TitleReplacementTest, TheTitlesLookIsStoredWithItsText)
{
    EXPECT_EQ(Eval("[titler.setFontSize(30.5), titler.setFontName('Serif'), titler.replaceText('Styled')].join()"),
        "true,true,true");
    host::model::TitleProperties const& stored = ClipNamed(u"Title 01").media.at(0).titleProperties;
    EXPECT_EQ(stored.size, 30.5);
    EXPECT_EQ(stored.fontFamily, u"Serif");
}

TEST_F(TitleReplacementTest, ALayoutWithoutATextObjectIsLeftAlone)
{
    Session().hasTextChain = false;
    EXPECT_EQ(Eval("titler.replaceText('Lost')"), "false");
    EXPECT_EQ(Session().text, u"Hello");
    EXPECT_FALSE(Session().pendingEdit);
    EXPECT_TRUE(Calls(kSetAttribute).empty());
    EXPECT_TRUE(Calls(kExecute).empty());
    EXPECT_TRUE(Messages().empty());

    // Session() dereferences the edit session, so once the title is closed only the result and the
    // messages are checked.
    Titler().Close();
    EXPECT_EQ(Eval("titler.replaceText('No title')"), "false");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TitleReplacementTest, WithoutMediaThatTakesTheTitleOnlyTheLayoutChanges)
{
    struct Case {
        char16_t const* clip;
        char const* why;
    };
    Case const cases[] = {
        {u"No Media", "a clip without media"},
        {u"A.mov", "media without an executor"},
    };
    for (Case const& c : cases) {
        OpenTitler(c.clip);
        // Drops the calls of opening this clip and of the case before, so the checks below see
        // this replacement alone.
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval("titler.replaceText('Only here')"), "false") << c.why;
        EXPECT_EQ(Session().text, u"Only here") << c.why;
        // The layout now holds words that no media has taken, so the edit stays pending and the
        // flag is never touched.
        EXPECT_TRUE(Session().pendingEdit) << c.why;
        EXPECT_TRUE(Calls(kExecute).empty()) << c.why;
        EXPECT_TRUE(Calls(kSetPendingEdit).empty()) << c.why;
        EXPECT_EQ(Tail(Ending().size()), Ending()) << c.why;
    }
    EXPECT_EQ(HostModel::Instance().UndoCount(), 0u);
}

TEST_F(TitleReplacementTest, ARefusedStoreClearsThePendingEditAndIsStillTold)
{
    host::Reactions::Command refuse;
    refuse.accept = false;
    // Here the executor exists but says no. Unlike the cases without one, the flag is still
    // cleared, although the clip keeps "Hello" and the layout keeps the refused words; only the
    // false result tells the script.
    host::Reactions::Instance().OnAction(kExecute, refuse);
    EXPECT_EQ(Eval("titler.replaceText('Refused')"), "false");
    EXPECT_EQ(StoredText(u"Title 01"), u"Hello");
    EXPECT_EQ(Session().text, u"Refused");
    EXPECT_FALSE(Session().pendingEdit);
    EXPECT_EQ(Calls(kSetPendingEdit).size(), 1u);
    EXPECT_EQ(Tail(Ending().size()), Ending());
}

}  // namespace
}  // namespace objectmodeltest
