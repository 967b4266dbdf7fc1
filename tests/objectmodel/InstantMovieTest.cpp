/*
 * Makes an instant movie through script calls and checks both what the script gets back and what
 * the host holds afterwards. The calls depend on their order: invokeInstantMovie opens the
 * workflow, hands it the clips and stores a theme location and an options record, the
 * setMovieTheme members write into that record, and applyMovieTheme puts the theme and the movie
 * into the active sequence. The calls share their state through the automation data repository, so
 * a member that finds its record gone answers false. The second test stops the chain at two
 * points, at a refused command and at a closed view.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "TimelineProjectFixture.h"
#include "app/InstantMovies.h"
#include "base/EventLoop.h"
#include "base/Reactions.h"
#include "model/HostModel.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "qpv/InstantMoviesView.h"

namespace objectmodeltest {
namespace {

using Names = std::vector<std::string>;
namespace actions = LT::ScriptActions;

// Id under which the second test registers its refusal, so that invokeInstantMovie fails before
// any clips are handed over.
constexpr std::int32_t kOpenInstantMovieCommand = 13208;

// The script variables clipA and clipB made in SetUp live on between Eval calls, and the tests
// build their arrays from them.
class InstantMovieTest : public TimelineProjectTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the script below reads items of the project it
        // opens.
        TimelineProjectTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test works with the wrong
        // clips.
        ASSERT_EQ(Eval("var clipA = kod.project.getItemAt(0).clip, clipB = kod.project.getItemAt(1).clip;"
                       "[clipA.name, clipB.name].join()"),
            "A.mov,B.mov");
    }

    // Tells whether the repository holds a record under the key, without looking at what is in it.
    static bool Stored(kelcore::UTF16String const& key)
    {
        return !actions::GetAutomationDataRepository()->GetItem(key).IsNull();
    }
    static host::InstantMovies::Workflow const& Workflow() { return host::InstantMovies::Current(); }
    // Joins the arguments of the latest logged call of the setter with commas. An empty last
    // argument still gets its comma: "1", "false", "50" and "" give "1,false,50,".
    static std::string LastArgs(std::string const& setter)
    {
        std::vector<host::HostLog::Entry> const entries
            = host::HostLog::Instance().EntriesOf("LT::ScriptActions::AutomationMovieThemeOptions::" + setter);
        // back() on an empty list is undefined, and this text matches none of the expected
        // arguments, so a setter that was not reached shows up in the failure message.
        if (entries.empty())
            return "not called";
        std::string text;
        for (std::string const& arg : entries.back().args)
            text += (text.empty() ? "" : ",") + arg;
        return text;
    }
};

// Follows one movie from the call to the broken-apart clips. The steps build on each other: the
// titles and music set in the table are the ones looked for in the project later.
TEST_F(InstantMovieTest, AMovieIsMadeFromTheMasterClipsInTheArrayWithTheThemeApplied)
{
    // Only master clips count: the sequence and the root object in the array are left out.
    EXPECT_EQ(
        Eval("var made = s.invokeInstantMovie([clipA, s, clipB, kod], '/themes/Travel.theme'); "
             "[made.bool, made.string].join()"),
        "true,");
    EXPECT_TRUE(Workflow().open);
    // The two master clips keep the order they had in the array, although other objects stood
    // between and after them.
    EXPECT_EQ(Workflow().clips, (std::vector<kelcore::UTF16String> {u"A.mov", u"B.mov"}));
    EXPECT_EQ(Workflow().themeLocation, u"/themes/Travel.theme");
    // The setters below need this record; once it is gone they answer false.
    EXPECT_TRUE(Stored(actions::typeAutomationMovieThemeOptions));

    // One script call, the setter of the options record it must reach, and the arguments that
    // setter must get, defaults included.
    struct Case {
        char const* call;
        char const* setter;
        char const* args;
    };
    // Calls with arguments left out show the defaults: setMovieThemeDurationOptions(10) arrives as
    // "10,180". Music options are set twice, and the second call, with two files, is the one the
    // theme carries later.
    Case const cases[] = {
        {"s.setMovieThemeOpeningTitle('Hello')", "SetMovieThemeOpeningTitle", "Hello"},
        {"s.setMovieThemeClosingTitle('Bye')", "SetMovieThemeClosingTitle", "Bye"},
        {"s.setMovieThemeAutoOptions(true, false)", "SetMovieThemeAutoOptions", "true,false"},
        {"s.setMovieThemeApplyTo(true)", "SetMovieThemeApplyTo", "true"},
        {"s.setMovieThemeMusicOptions(1)", "SetMovieThemeMusicOptions", "1,false,50,"},
        {"s.setMovieThemeMusicOptions(2, true, 7, ['/m/a.mp3', '/m/b.mp3'])", "SetMovieThemeMusicOptions",
            "2,true,7,/m/a.mp3|/m/b.mp3"},
        {"s.setMovieThemeSpeedAndIntensity()", "SetMovieThemeSpeedAndIntensity", "2,2"},
        {"s.setMovieThemeDurationOptions(10)", "SetMovieThemeDurationOptions", "10,180"},
        {"s.setMovieThemeSequenceOrder(false)", "SetMovieThemeSequenceOrder", "false"},
        {"s.setMovieThemeContentPreference()", "SetMovieThemeContentPreference", "true,true,true,true,true"},
        {"s.setMovieThemeRenderPreview()", "SetMovieThemeRenderPreview", "false"},
    };
    // The log is read right after each call, since LastArgs sees only the latest entry of a
    // setter.
    for (Case const& test : cases) {
        EXPECT_EQ(Eval(test.call), "true") << test.call;
        EXPECT_EQ(LastArgs(test.setter), test.args) << test.call;
    }
    // A missing required argument, or a duration that is not a number, negative, infinite or far
    // too large, is an argument error and not a plain false.
    for (char const* call : {"s.setMovieThemeOpeningTitle()", "s.setMovieThemeAutoOptions(true)",
             "s.setMovieThemeApplyTo()", "s.setMovieThemeSequenceOrder()", "s.setMovieThemeDurationOptions(10, NaN)",
             "s.setMovieThemeDurationOptions(10, -1)", "s.setMovieThemeDurationOptions(10, Infinity)",
             "s.setMovieThemeDurationOptions(10, 1e300)"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_EQ(LastArgs("SetMovieThemeDurationOptions"), "10,180");  // the host's record never saw them

    EXPECT_EQ(Eval("s.applyMovieTheme()"), "true");
    // Fatal, because the next lines read through the optional.
    ASSERT_TRUE(Workflow().applied.has_value());
    EXPECT_EQ(Workflow().applied->openingTitle, u"Hello");
    // The default from the table, since the script gave only the first duration.
    EXPECT_EQ(Workflow().applied->durationSeconds, 180.0);
    EXPECT_EQ(Workflow().appliedLocation, u"/themes/Travel.theme");
    // The theme the location names went onto the active sequence, with the script's titles.
    host::model::ProjectState const& state = State();
    auto const& theme = state.sequences.at(state.project.activeSequence).movieTheme;
    ASSERT_TRUE(theme);
    // The name is the last part of the location without its extension: "/themes/Travel.theme"
    // gives "Travel".
    EXPECT_EQ(theme->name, u"Travel");
    EXPECT_EQ(theme->openingTitle, u"Hello");
    EXPECT_EQ(theme->closingTitle, u"Bye");
    EXPECT_EQ(theme->music, (std::vector<kelcore::UTF16String> {u"/m/a.mp3", u"/m/b.mp3"}));
    // Collects the texts of the titler clips. The check for empty media has to come before
    // media[0] is read.
    std::vector<kelcore::UTF16String> titles;
    for (auto const& entry : state.masterClips)
        if (!entry.second.media.empty() && entry.second.media[0].titler)
            titles.push_back(entry.second.media[0].titleText);
    EXPECT_NE(std::find(titles.begin(), titles.end(), u"Hello"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), u"Bye"), titles.end());
    // The movie: A then B after what the tracks held, video and audio linked, one undo step.
    std::vector<host::model::EntryId> movie;
    // The ids are kept because the flag that finds these items is cleared by the break-apart at
    // the end, where the same items are checked again.
    for (auto const& [id, item] : State().items)
        if (item.autoEditMovie)
            movie.push_back(id);
    // Two clips, each with a video and an audio item.
    ASSERT_EQ(movie.size(), 4u);
    for (host::model::EntryId id : movie) {
        host::model::TrackItem const& item = State().items.at(id);
        EXPECT_GE(item.start, 4 * kSecond);
        // Must hold before the lookup below, as at() throws for an id that is not in the map.
        ASSERT_NE(item.link, host::model::kNoEntry);
        EXPECT_EQ(State().items.at(item.link).start, item.start);
    }
    EXPECT_EQ(host::model::HostModel::Instance().History().back(), "Instant Movie");
    // Applying the theme uses up both records, which is why the two calls below fail.
    EXPECT_FALSE(Stored(actions::typeMovieThemeLocation));
    EXPECT_FALSE(Stored(actions::typeAutomationMovieThemeOptions));
    // The options record is gone with the theme; the location record was removed already.
    EXPECT_EQ(Eval("s.setMovieThemeRenderPreview(true)"), "false");
    EXPECT_EQ(Eval("s.applyMovieTheme()"), "false");
    EXPECT_EQ(host::EventLoop::Instance().PendingCount(), 2u);  // a refresh request per call

    // The timeline breaks the movie apart into clips of their own (the theme's transitions lie
    // between the movie's clips).
    ASSERT_EQ(Eval("s.refreshAllTracks(); var t = s.getVideoTrackAt(0), m = null;"
                   "for (var i = 0; i < t.numItems && !m; i++) if (t.getItemAt(i).type == 'InstantMovie') m = t.getItemAt(i);"
                   "m.select() && m.movieBreakApart()"),
        "true");
    // Only one item was selected, yet the flag is gone from all four: the command acts on the
    // whole movie.
    for (host::model::EntryId id : movie)
        EXPECT_FALSE(State().items.at(id).autoEditMovie);
}

// The two failures leave different traces: a refused command stores nothing, while a closed view
// leaves the location behind but no options record.
TEST_F(InstantMovieTest, ARefusedWorkflowOrAMissingViewGivesAFalseResult)
{
    host::Reactions::Command refuse;
    refuse.accept = false;
    host::Reactions::Instance().OnCommand(kOpenInstantMovieCommand, refuse);
    EXPECT_EQ(Eval("var first = s.invokeInstantMovie([clipA], '/themes/Travel.theme'); first.bool"), "false");
    // The refusal comes before the workflow manager is given any clips.
    EXPECT_EQ(Count("NQL::AutoEdit::IAutoEditWorkflowManager::SetClips"), 0u);
    EXPECT_FALSE(Stored(actions::typeMovieThemeLocation));

    // With the view closed the clips and the location are handed over, but the call fails.
    host::Reactions::Instance().OnCommand(kOpenInstantMovieCommand, host::Reactions::Command());
    // The command is accepted again by now, so the call gets past it and fails only for want of
    // the view.
    QPV::ViewFactory::Instance().CloseView(QPV::kInstantMoviesViewID);
    EXPECT_EQ(Eval("var second = s.invokeInstantMovie([], '/themes/Calm'); second.bool"), "false");
    // An empty array is no argument error; it hands over an empty list, which replaces the clips.
    EXPECT_TRUE(Workflow().clips.empty());
    EXPECT_TRUE(Stored(actions::typeMovieThemeLocation));
    EXPECT_FALSE(Stored(actions::typeAutomationMovieThemeOptions));
    EXPECT_EQ(Eval("first.bool"), kInvalidObject);  // only the latest result is kept
    EXPECT_EQ(Eval("s.setMovieThemeApplyTo(true)"), "false");
    // The stored location is enough here: the theme applies without an options record, whereas in
    // the test above, with neither record left, the same call gave false.
    EXPECT_EQ(Eval("s.applyMovieTheme()"), "true");
    // The first argument has to be an array; a string is an argument error.
    EXPECT_EQ(Eval("s.invokeInstantMovie('x', '/t')"), kBadArguments);
}

}  // namespace
}  // namespace objectmodeltest
