/*
 * Checks the `document` methods for titles, movie themes, smart tagging and object tracking
 * against the demo project. The methods report trouble in two ways: title methods throw a number
 * and leave a text for getErrorString, while the theme and tagging methods return the failure text
 * as their result. ThemesAndTagging stands on the host side, where a test sets the next answer and
 * reads back the options that arrived. The log shows how far each call got, so it is cleared
 * before the calls that are counted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AutomationFixture.h"
#include "app/ThemesAndTagging.h"
#include "glyphsmith/TitlerHost.h"
#include "model/HostModel.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/ActionResults.h"
#include "model/HostModel.h"

namespace entrytest {
namespace {

using host::ThemesAndTagging;
using kelcore::utility::UTF16toStdString;

std::string SuccessText()
{
    return UTF16toStdString(LT::kScriptActionResultSuccess);
}

// What ErrorNumberOf gives when the call does not throw. Results are compared as text, so the
// error numbers are strings too.
char const kNoError[] = "none";
char const kBadArgument[] = "19";
char const kInsufficientParameters[] = "Insufficient Parameters";

class DocumentTitlesAndTaggingTest : public AutomationTest {
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        host::SimulatedHost::OpenDemoProject();
        // Cleared after the project is opened, so that entries made by the opening are not taken
        // for those of a test.
        host::HostLog::Instance().Clear();
    }

    // The call's result as text, or "error <number>".
    static std::string ResultOf(std::string const& call)
    {
        // The value of the try statement is the result of the script. String turns an array into
        // its entries joined by commas, so a result of ['a', 'b'] arrives as "a,b", and a missing
        // result as "undefined".
        return Eval("try { String(" + call + ") } catch (e) { 'error ' + e.number }");
    }

    // One shared instance, so what a test sets in it also holds for the calls that come later in
    // that test.
    static ThemesAndTagging& Host() { return ThemesAndTagging::Instance(); }
};

// Title methods: a bad text fails towards the engine with 19 and leaves its reason; a good one
// reaches the host (or, for editText, nothing does).
TEST_F(DocumentTitlesAndTaggingTest, TitleMethodsCheckTheirTextBeforeTheHostSeesIt)
{
    std::string const templateFile = folder.Path() + "/lower third.json";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before a script asks for it.
    std::ofstream(templateFile) << R"({"format": "vn-title-template", "name": "Lower Third", "text": "Anna",
        "titleStyle": {"size": 30, "alignment": "left"}})";
    // This file exists but holds no template. It passes the path check and fails in the host,
    // which tells the two kinds of failure apart.
    std::string const notATemplate = folder.Path() + "/notes.txt";
    std::ofstream(notATemplate) << "title";
    struct Case {
        std::string call;
        std::string errorNumber;
        std::string errorString;
        std::string hostCall;  // empty: the host hears nothing
    };
    // The rows build on each other: the animation rows need the title that the good template row
    // left open. A folder is refused like a missing file. The doubled backslash hands the escape
    // to the script, which adds a control character to the path, and no file has that name.
    Case const cases[] = {
        {"document.applyTitleTemplate('')", kBadArgument, "Input Path Empty", ""},
        {"document.applyTitleTemplate()", kBadArgument, "Input Path Empty", ""},
        {"document.applyTitleTemplate('" + folder.Path() + "/missing.ttl')", kBadArgument,
            "Input File Path Does Not Exist", ""},
        {"document.applyTitleTemplate('" + folder.Path() + "')", kBadArgument, "Input File Path Does Not Exist", ""},
        {"document.applyTitleTemplate('" + templateFile + "\\x01')", kBadArgument, "Input File Path Does Not Exist",
            ""},
        {"document.applyTitleTemplate('" + templateFile + "')", kNoError, SuccessText(), "NQL::ApplyTitleTemplate"},
        // The system's text for a template the host could not apply.
        {"document.applyTitleTemplate('" + notATemplate + "')", kBadArgument, "Input Path Empty",
            "NQL::ApplyTitleTemplate"},
        {"document.editText('')", kBadArgument, "Input Path Empty", ""},
        {"document.editText('Summer 2024')", kNoError, SuccessText(), ""},
        {"document.appTitleAnimation('')", kBadArgument, "Input Path Empty", ""},
        // The template's title is open in the titler: it gets the animation.
        {"document.appTitleAnimation('Typewriter')", kNoError, SuccessText(), "LT::ApplyTitleAnimation"},
        {"document.appTitleAnimation('Fade In Words')", kBadArgument, "ApplyTitleAnimation Error",
            "LT::ApplyTitleAnimation"},
    };
    for (Case const& test : cases) {
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval(ErrorNumberOf(test.call)), test.errorNumber) << test.call;
        // Read in a second script, because the first one ended with the error number and not with
        // the text.
        EXPECT_EQ(Eval("document.getErrorString()"), test.errorString) << test.call;
        // Taken after getErrorString has run too, so an empty log shows that neither the call nor
        // the reading of its text reached the host.
        auto const entries = host::HostLog::Instance().Entries();
        if (test.hostCall.empty()) {
            EXPECT_TRUE(entries.empty()) << test.call;
            // Nothing was logged, so there is no first entry to compare.
            continue;
        }
        ASSERT_FALSE(entries.empty()) << test.call;
        // Just the first entry is compared. The host may log more while it carries out the call.
        EXPECT_EQ(entries[0].call, test.hostCall) << test.call;
    }
    // The title went into the project with the template's look and the animation, once the
    // titler stored it.
    ASSERT_TRUE(host::TitlerHost::Instance().Close());
    host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
    std::vector<host::model::Media> titles;
    // Collects the first media of each master clip with the template's name. The single match
    // expected below means that the failed template call added no title.
    for (auto const& entry : state.masterClips)
        if (entry.second.name == u"Lower Third")
            titles.push_back(entry.second.media.at(0));
    ASSERT_EQ(titles.size(), 1u);
    // Still the template's text: editText succeeded with another text earlier but changed nothing
    // in this title.
    EXPECT_EQ(titles[0].titleText, u"Anna");
    EXPECT_EQ(titles[0].titleProperties.size, 30.0);
    // The template says "left", which the model stores as 1.
    EXPECT_EQ(titles[0].titleProperties.alignment, 1);
    // The failed 'Fade In Words' came after 'Typewriter' and must not have replaced it.
    EXPECT_EQ(titles[0].titleProperties.animation, u"Typewriter");
    // Without a title open or selected the animation has nothing to go to.
    EXPECT_EQ(Eval(ErrorNumberOf("document.appTitleAnimation('Typewriter')")), kBadArgument);
    // A title selected in the timeline gets it, as one undoable edit.
    host::model::HostModel& model = host::model::HostModel::Instance();
    host::model::EntryId lowerThird = host::model::kNoEntry;
    // Selects the timeline item made from the title and notes its master clip, since the animation
    // is stored with the clip's media and not with the item.
    model.Adjust([&](host::model::ProjectState& project) {
        for (auto const& entry : std::as_const(project).items)
            if (entry.second.childClip && entry.second.childClip->name == u"Lower Third") {
                project.sequences.at(project.project.activeSequence).selection = {entry.first};
                lowerThird = entry.second.childClip->masterClip;
            }
    });
    // Counted after the selection was made, so the difference measured below belongs to the script
    // call alone.
    std::size_t const steps = model.UndoCount();
    EXPECT_EQ(ResultOf("document.appTitleAnimation('Slide Up')"), SuccessText());
    // The clip is looked up again by its id, so the check reads the project as it is after the
    // edit.
    EXPECT_EQ(model.FindMasterClip(lowerThird)->media.at(0).titleProperties.animation, u"Slide Up");
    EXPECT_EQ(model.UndoCount(), steps + 1);
}

// Arguments in order: order flag, order choice, mode choice, order name, flags 5/6, flag 10,
// flag 3, flag 7, field 22, number 1, text 1, text 2, number 2, texts, theme.
std::string MovieThemeCall(std::string const& first4, std::string const& texts = "['Opening', 'Closing']",
    std::string const& theme = "'Travel'")
{
    // Puts together 15 arguments: the 4 given first, 9 fixed ones, then the texts and the theme.
    // All parts are script source, so a text needs its own quotes inside the string.
    return "document.applyMovieTheme(" + first4 + ", 1, 0, 1, 0, 1, 75, 'Our Trip', 'The End', 9, " + texts + ", "
        + theme + ")";
}

// The fixed flags alternate between 1 and 0, so arguments that had changed places would show up in
// the fields.
TEST_F(DocumentTitlesAndTaggingTest, MovieThemeFillsTheOptionsFromAllFifteenArguments)
{
    ASSERT_EQ(ResultOf(MovieThemeCall("1, 1, 0, 'Theme Order'")), SuccessText());
    // Checked before it is dereferenced: the options are empty until a call has delivered some.
    ASSERT_TRUE(Host().movieThemeOptions);
    LT::MovieTheme::MovieThemeOptions const& options = *Host().movieThemeOptions;
    EXPECT_TRUE(options.mFlag11);
    EXPECT_TRUE(options.mFlag12);
    EXPECT_EQ(options.mOrderSelector, 1);
    // The mode argument was 0 and arrives as 2. The table in the next test shows the other values.
    EXPECT_EQ(options.mMode, 2);
    // One script argument, the fifth, sets both of these flags.
    EXPECT_TRUE(options.mFlag5 && options.mFlag6);
    EXPECT_FALSE(options.mFlag10);
    EXPECT_TRUE(options.mFlag3);
    EXPECT_FALSE(options.mFlag7);
    EXPECT_TRUE(options.mFlag13);
    EXPECT_EQ(options.mNumber1, 75);
    EXPECT_EQ(options.mText1, u"Our Trip");
    EXPECT_EQ(options.mText2, u"The End");
    EXPECT_EQ(options.mNumber2, 9);
    EXPECT_EQ(options.mTexts, (std::vector<kelcore::UTF16String> {u"Opening", u"Closing"}));
    // Untouched by scripts.
    EXPECT_EQ(options.mFirstField, 1);
    EXPECT_TRUE(options.mFlag1 && options.mFlag2 && options.mFlag4 && options.mFlag8 && options.mFlag9);
    EXPECT_EQ(options.mValue, 0);
    EXPECT_FALSE(options.mFlag14);
    EXPECT_EQ(options.mNumber3, 2);
    EXPECT_EQ(options.mNumber4, 2);
    // The active sequence keeps what the host made of the record.
    host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
    // The theme is optional on the sequence, so the check below has to come before its fields are
    // read.
    std::optional<host::model::MovieTheme> const& theme = state.sequences.at(state.project.activeSequence).movieTheme;
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->name, u"Travel");
    EXPECT_EQ(theme->openingTitle, u"Our Trip");
    EXPECT_EQ(theme->closingTitle, u"The End");
    EXPECT_EQ(theme->musicLevel, 75u);
    // The list of texts ends up as the theme's music, in the same order.
    EXPECT_EQ(theme->music, options.mTexts);
    EXPECT_TRUE(theme->themeOrder);
    EXPECT_TRUE(theme->renderPreview);
}

TEST_F(DocumentTitlesAndTaggingTest, MovieThemeOrderAndModeFollowTheirArguments)
{
    struct Case {
        std::string first4;
        bool flag11;
        bool flag12;
        std::int32_t selector;
        std::int32_t mode;
    };
    // Reading the rows: with the order flag at 0, flag 12 and the selector stay off although their
    // arguments ask for them. The selector becomes 1 in the second row, with the order on, the
    // choice 1 and the name 'Theme Order'. 'Random' gives 0. A mode argument of 0 becomes 2, while
    // 1 and 7 both become 0.
    Case const cases[] = {
        {"0, 1, 0, 'Theme Order'", false, false, 0, 2},  // no order: 1 and 3 are not looked at
        {"1, 1, 0, 'Theme Order'", true, true, 1, 2},
        {"1, 0, 1, 'theme order'", true, false, 0, 0},
        {"1, 1, 7, 'Random'", true, true, 0, 0},
    };
    for (Case const& test : cases) {
        // Without this reset, a call that delivered no options would be checked against those of
        // the row before.
        Host().movieThemeOptions.reset();
        ASSERT_EQ(ResultOf(MovieThemeCall(test.first4)), SuccessText()) << test.first4;
        ASSERT_TRUE(Host().movieThemeOptions) << test.first4;
        EXPECT_EQ(Host().movieThemeOptions->mFlag11, test.flag11) << test.first4;
        EXPECT_EQ(Host().movieThemeOptions->mFlag12, test.flag12) << test.first4;
        EXPECT_EQ(Host().movieThemeOptions->mOrderSelector, test.selector) << test.first4;
        EXPECT_EQ(Host().movieThemeOptions->mMode, test.mode) << test.first4;
    }
}

TEST_F(DocumentTitlesAndTaggingTest, MovieThemePassesEveryTextOfALongList)
{
    // The list is built in the script: 1500 entries, numbered from 0, so the last is 'caption
    // 1499'.
    std::string const texts = "Array.from({length: 1500}, (v, i) => 'caption ' + i)";
    ASSERT_EQ(ResultOf(MovieThemeCall("1, 1, 0, 'Theme Order'", texts)), SuccessText());
    ASSERT_TRUE(Host().movieThemeOptions);
    ASSERT_EQ(Host().movieThemeOptions->mTexts.size(), 1500u);
    EXPECT_EQ(Host().movieThemeOptions->mTexts.back(), u"caption 1499");

    // A list too long to pass whole is refused, not cut short.
    host::HostLog::Instance().Clear();
    // An argument has to be an expression, so the array is made in a function that is called on
    // the spot. It has a length of 4294967295 and no entries.
    EXPECT_EQ(ResultOf(MovieThemeCall("1, 1, 0, 'Theme Order'",
                  "(() => { let a = []; a.length = 4294967295; "
                  "return a })()")),
        "ApplyMovieTheme Options Error");
    // The refusal comes before the theme is applied, so the project is not touched by half a list.
    EXPECT_EQ(CallsOf("NQL::ApplyMovieTheme"), 0u);
}

TEST_F(DocumentTitlesAndTaggingTest, MovieThemeFailuresAreItsResult)
{
    struct Case {
        std::string call;
        bool refuseOptions;
        std::string result;
        std::size_t optionCalls;
        std::size_t themeCalls;
    };
    // Counts 14 arguments, with the theme left out. One too few is enough for the refusal.
    std::string const fourteen = "document.applyMovieTheme(1, 1, 0, 'Theme Order', 1, 0, 1, 0, 1, 75, 'a', 'b', 9, [])";
    // The two counts show where each call stopped. Missing arguments stop it before either host
    // call, refused options after the first, and an unknown theme fails in the second. A text in
    // place of the list is accepted and the call goes through.
    Case const cases[] = {
        {fourteen, false, kInsufficientParameters, 0, 0},
        {MovieThemeCall("1, 1, 0, 'Theme Order'"), true, "ApplyMovieTheme Options Error", 1, 0},
        {MovieThemeCall("1, 1, 0, 'Theme Order'", "[]", "'No Such Theme'"), false, "ApplyMovieTheme Operation Error", 1,
            1},
        {MovieThemeCall("1, 1, 0, 'Theme Order'", "'not a list'"), false, SuccessText(), 1, 1},
    };
    for (Case const& test : cases) {
        host::HostLog::Instance().Clear();
        // Set for each row, so the refusal of the second row does not carry over, and the last row
        // leaves it off.
        Host().refusesMovieThemeOptions = test.refuseOptions;
        EXPECT_EQ(ResultOf(test.call), test.result) << test.call;
        EXPECT_EQ(CallsOf("LT::SetMovieThemeOptions"), test.optionCalls) << test.call;
        EXPECT_EQ(CallsOf("NQL::ApplyMovieTheme"), test.themeCalls) << test.call;
    }
}

TEST_F(DocumentTitlesAndTaggingTest, SmartTaggingPassesTheFlagsAndReturnsTheReport)
{
    struct Case {
        std::string arguments;
        std::string filters;  // flag 1 to flag 7
    };
    // The flags are not in argument order. The fourth argument gives flag 1, the first gives flag
    // 2, and the sixth gives both 6 and 7. The second and fifth give flags 3 and 5 between them,
    // which leaves flag 4 to the third. Values need not be booleans: 1 and 'yes' count as true, 0
    // as false.
    Case const cases[] = {
        {"true, true, true, true, true, true", "1111111"},
        {"false, false, false, false, false, true", "0000011"},
        {"false, false, false, true, false, false", "1000000"},
        {"1, 0, 0, 0, 0, 0", "0100000"},
        {"false, 'yes', false, false, 1, false", "0010100"},
    };
    // A report set here is what the host answers with. One line has a comma in it, to show that
    // lines are not split or merged on the way.
    Host().analysisReport = {u"Faces", u"Beach, sunset"};
    for (Case const& test : cases) {
        host::HostLog::Instance().Clear();
        // Checks in the script that the result is a real array and joins it with '|', since a
        // comma could not be told from the one inside the second line.
        EXPECT_EQ(Eval("(r => Array.isArray(r) + ':' + r.join('|'))(document.doSmartTagging(" + test.arguments + "))"),
            "true:Faces|Beach, sunset")
            << test.arguments;
        auto const calls = host::HostLog::Instance().EntriesOf("NQL::DoSmartTagging");
        ASSERT_EQ(calls.size(), 1u) << test.arguments;
        EXPECT_EQ(calls[0].args, (std::vector<std::string> {test.filters, "false"})) << test.arguments;
    }

    // The analyzer's own report: a line per catalogued clip, the same for the same media; the
    // clips are marked analysed.
    Host().analysisReport.clear();
    std::string const report = ResultOf("document.doSmartTagging(true, true, true, true, true, true)");
    // A position of 0 means that the report starts with this text.
    EXPECT_EQ(report.rfind("Beach.mov: ", 0), 0u) << report;
    // The comma is the one that String puts between array entries, so City.mov has an entry of its
    // own after the first.
    EXPECT_NE(report.find(",City.mov: "), std::string::npos) << report;
    // The first run marked the clips as analysed. The second must still cover them and give the
    // same text.
    EXPECT_EQ(ResultOf("document.doSmartTagging(true, true, true, true, true, true)"), report);
    for (auto const& [id, clip] : host::model::HostModel::Instance().Project()->masterClips) {
        if (clip.mediaId != host::model::kUncataloguedMedia) {
            EXPECT_FALSE(clip.analyzed.empty()) << kelcore::utility::UTF16toStdString(clip.name);
        }
    }
    // Nothing to analyse: the operation fails.
    host::model::HostModel::Instance().Adjust([](host::model::ProjectState& state) {
        // The ids are gathered in a first pass and the clips changed in a second, so the map is
        // not written to while it is being walked.
        std::vector<host::model::EntryId> ids;
        for (auto const& entry : std::as_const(state).masterClips)
            ids.push_back(entry.first);
        for (host::model::EntryId id : ids)
            state.masterClips.at(id).mediaId = host::model::kUncataloguedMedia;
    });
    EXPECT_EQ(ResultOf("document.doSmartTagging(true, true, true, true, true, true)"), "SmartTagging Operation Error");
    host::HostLog::Instance().Clear();
    // Five of the six arguments. The count below shows that the host was not asked.
    EXPECT_EQ(ResultOf("document.doSmartTagging(true, true, true, true, true)"), kInsufficientParameters);
    EXPECT_EQ(CallsOf("NQL::DoSmartTagging"), 0u);
}

TEST_F(DocumentTitlesAndTaggingTest, ObjectTrackingSetsUpTrackingThenRunsOnlyTheTrackingFilter)
{
    struct Case {
        std::string call;
        std::vector<std::string> setting;
    };
    // The number reaches the host as an unsigned 32-bit value, so -1 is logged as 4294967295.
    // Missing arguments become an empty name and 0, and the call is still made.
    Case const cases[] = {
        {"document.doObjectTracking('TrackMode', 3)", {"TrackMode", "3"}},
        {"document.doObjectTracking('TrackMode', -1)", {"TrackMode", "4294967295"}},
        {"document.doObjectTracking()", {"", "0"}},
    };
    for (Case const& test : cases) {
        host::HostLog::Instance().Clear();
        EXPECT_EQ(ResultOf(test.call), SuccessText()) << test.call;  // the report is empty
        auto const entries = host::HostLog::Instance().Entries();
        // Exactly two calls in this order: the settings have to be in place before the analysis
        // that uses them starts.
        ASSERT_EQ(entries.size(), 2u) << test.call;
        EXPECT_EQ(entries[0].call, "NQL::SetObjectTrackAutomationSettings") << test.call;
        EXPECT_EQ(entries[0].args, test.setting) << test.call;
        EXPECT_EQ(entries[1].call, "NQL::DoSmartTagging") << test.call;
        // Flag 7 alone is set, so none of the other kinds of tagging run along with the tracking.
        EXPECT_EQ(entries[1].args, (std::vector<std::string> {"0000001", "false"})) << test.call;
    }
    // The -1 of the second row replaced the 3 of the first. The third row used an empty name and
    // so left this entry alone.
    EXPECT_EQ(Host().objectTrackSettings.at(u"TrackMode"), 4294967295u);
    // The tracker followed one object through each clip of the video tracks, once.
    host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
    host::model::Sequence const& shown = state.sequences.at(state.project.activeSequence);
    // Counts the clips visited, so that the test fails if the loop finds none and its checks never
    // run.
    std::size_t clips = 0;
    for (host::model::EntryId track : shown.videoTracks)
        for (host::model::EntryId id : state.tracks.at(track).items) {
            host::model::TrackItem const& item = state.items.at(id);
            // A track can also hold gaps and transitions, which are not tracked.
            if (item.kind != MK::kTrackItemType_Clip)
                continue;
            ++clips;
            // Three calls have run by now. One object per clip means that a later run did not add
            // a second one.
            ASSERT_EQ(item.trackedObjects.size(), 1u);
            EXPECT_EQ(item.trackedObjects[0].frames.begin()->first, 0u);
            // Frames count from 0 and the end is the first tick after the clip, hence the 1 taken
            // off before dividing. A clip of 50 frames has 49 as its last frame; without the 1 the
            // result would be 50.
            EXPECT_EQ(item.trackedObjects[0].frames.rbegin()->first,
                static_cast<std::uint32_t>((item.end - item.start - 1) / shown.videoFrameDuration));
        }
    EXPECT_GT(clips, 0u);

    // Even with a line in the report the script gets the success text. Unlike doSmartTagging, this
    // method does not pass the report on.
    Host().analysisReport = {u"Dog"};
    EXPECT_EQ(ResultOf("document.doObjectTracking('TrackMode', 1)"), SuccessText());
}

}  // namespace
}  // namespace entrytest
