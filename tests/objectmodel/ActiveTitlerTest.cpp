/*
 * Drives the script object titler through Eval and compares three things: the value the script
 * gets, the text properties of the open title, and what the host log recorded. A setter that
 * changes something saves the properties and then sends a change message. Setting the same value
 * again still returns true but does neither. Values the titler cannot take give false, while
 * missing or wrongly typed arguments give the bad-arguments error.
 */
#include <cmath>

#include "DOM/component/ActiveTitlerObject.h"
#include "TitlerFixture.h"

namespace objectmodeltest {
namespace {

using host::model::TitleProperties;

constexpr char const* kSave = "Glyphsmith::GSTextProperties::SaveTextProperties";
// The change message as the log shows it, with an empty second part.
std::vector<std::string> const kChanged = {"TextAndStylePropertyChanged", ""};

class ActiveTitlerTest : public TitlerTest {};

// Compares the members in the order of their ids, so inserting or moving one fails here even if
// each name still exists.
TEST_F(ActiveTitlerTest, TheFifteenMembersAreRegisteredInTheirPlaces)
{
    KVR::DOM::ActiveTitlerObject const titler;
    EXPECT_EQ(MembersInIdOrder(titler),
        (std::vector<std::string> {"setFontSize", "setFontLeading", "setFontKerning", "setFontAlignment", "setFontBold",
            "setFontItalic", "setFontUnderlined", "setFontName", "setFontStyle", "setTextStyle", "setTextAnimation",
            "saveStyleByDefaultName", "replaceText", "getFontList", "getTextStyleList"}));
}

TEST_F(ActiveTitlerTest, ATextPropertyIsSavedAndToldOnlyWhenItChanges)
{
    struct Case {
        char const* call;
        bool (*written)(TitleProperties const&);
    };
    // The cases share one title and run in this order. Each call must differ from the state left
    // before it, which is why 'right' comes before 'left'.
    Case const cases[] = {
        {"setFontSize(30)", [](TitleProperties const& p) { return p.size == 30.0; }},
        {"setFontLeading(-2.5)", [](TitleProperties const& p) { return p.leading == -2.5; }},
        {"setFontKerning(4)", [](TitleProperties const& p) { return p.kerning == 4.0; }},
        {"setFontUnderlined(true)", [](TitleProperties const& p) { return p.underline; }},
        {"setFontAlignment('right')", [](TitleProperties const& p) { return p.alignment == 3; }},
        {"setFontAlignment('left')", [](TitleProperties const& p) { return p.alignment == 1; }},
    };
    for (Case const& c : cases) {
        // Cleared before both calls, so that the log holds the effects of a single call.
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval(std::string("titler.") + c.call), "true") << c.call;
        EXPECT_TRUE(c.written(Look())) << c.call;
        EXPECT_EQ(CallNames(), (std::vector<std::string> {kSave, "TextAndStylePropertyChanged"})) << c.call;
        EXPECT_EQ(Messages().at(0), kChanged);

        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval(std::string("titler.") + c.call), "true") << c.call << " again";
        EXPECT_TRUE(CallNames().empty()) << c.call << " again";
    }
    EXPECT_TRUE(Session().pendingEdit);
    EXPECT_EQ(Eval("titler.setFontAlignment('center')"), "true");
    EXPECT_EQ(Look().alignment, 2);
}

TEST_F(ActiveTitlerTest, ASizeIsTheScriptsNumberAsAFloat)
{
    EXPECT_EQ(Eval("titler.setFontSize(12.1)"), "true");
    // The double 12.1 is rounded to the nearest float, about 12.10000038, and widened again
    // without getting the lost digits back.
    EXPECT_EQ(Look().size, static_cast<double>(12.1f));
    EXPECT_NE(Look().size, 12.1);
}

TEST_F(ActiveTitlerTest, WhatTheTitlerCannotTakeWritesNothing)
{
    // Sizes must be finite and above zero once they are floats: 1e300 is too large for a float and
    // 1e-50 becomes 0. Leading may be negative but not infinite. Alignment names must match
    // exactly, including case and blanks.
    char const* const refused[] = {"setFontSize(NaN)", "setFontSize(Infinity)", "setFontSize(1e300)", "setFontSize(0)",
        "setFontSize(-5)", "setFontSize(-0)", "setFontSize(1e-50)", "setFontLeading(-Infinity)", "setFontKerning(NaN)",
        "setFontAlignment('Left')", "setFontAlignment('centre')", "setFontAlignment('')", "setFontAlignment(' right')",
        "setFontAlignment('right ')"};
    TitleProperties const before = Look();
    for (char const* call : refused)
        EXPECT_EQ(Eval(std::string("titler.") + call), "false") << call;
    EXPECT_EQ(Look(), before);
    EXPECT_TRUE(CallNames().empty());

    char const* const badArguments[] = {"setFontUnderlined(1)", "setFontSize('big')", "setFontSize()", "setFontBold()",
        "setFontName(3)", "setTextStyle()"};
    for (char const* call : badArguments)
        EXPECT_EQ(Eval(std::string("titler.") + call), kBadArguments) << call;
    EXPECT_TRUE(CallNames().empty());
}

TEST_F(ActiveTitlerTest, WithNoTitleOpenEverySetterIsFalseAndTellsNothing)
{
    Titler().Close();
    // Clears after closing, so that anything logged by the close itself is not taken for the work
    // of a setter.
    host::HostLog::Instance().Clear();
    char const* const setters[] = {"setFontSize(20)", "setFontLeading(1)", "setFontKerning(1)",
        "setFontAlignment('left')", "setFontUnderlined(true)", "setFontBold(true)", "setFontItalic(true)",
        "setFontName('Serif')", "setFontStyle('Bold')", "setTextStyle('Headline')"};
    for (char const* call : setters)
        EXPECT_EQ(Eval(std::string("titler.") + call), "false") << call;
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Calls(kSave).empty());
    EXPECT_TRUE(Calls("Glyphsmith::GSStyleManager::ApplyStyleToTitle").empty());
    // The library's lists do not depend on a title.
    EXPECT_EQ(Eval("titler.getFontList().join()"), "Sans,Serif,Mono,Script");
}

}  // namespace
}  // namespace objectmodeltest
