#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MovieThemes.h"
#include "app/SimulatedHost.h"
#include "app/ThemesAndTagging.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"

namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::MovieTheme;
using host::model::ProjectState;

constexpr std::int64_t kSecond = kelmediatypes::kTicksPerSecond;

// Four clips of 5 s one after the other on Video 1 (three cuts), a gap, then a fifth: the
// lowest track's last clip ends at 30 s. Video 2 is empty.
constexpr char kFourCuts[] = R"({"format": "vn-project", "clips": [{"key": "a", "media": [{"path": "a.mov"}]}],
    "sequences": [{"videoTracks": [{"name": "Video 1", "items": [
        {"clip": "a", "start": 0, "end": 1270080000000}, {"clip": "a", "start": 1270080000000, "end": 2540160000000},
        {"clip": "a", "start": 2540160000000, "end": 3810240000000},
        {"clip": "a", "start": 3810240000000, "end": 5080320000000},
        {"clip": "a", "start": 6350400000000, "end": 7620480000000}]}, {"name": "Video 2"}]}]})";

class MovieThemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::SimulatedHost::Start();
        host::SimulatedHost::OpenProjectText(kFourCuts);
    }
    void TearDown() override { host::SimulatedHost::Stop(); }

    static ProjectState const& State() { return *HostModel::Instance().Project(); }
    static host::model::Sequence const& Sequence() { return State().sequences.at(State().project.activeSequence); }

    // "start-end" in whole seconds (transitions to the millisecond) of the track's items of the kind.
    static std::vector<std::string> Items(std::size_t track, std::int32_t kind)
    {
        std::vector<std::string> out;
        if (track >= Sequence().videoTracks.size())
            return out;
        for (EntryId id : State().tracks.at(Sequence().videoTracks[track]).items) {
            host::model::TrackItem const& item = State().items.at(id);
            if (item.kind != kind)
                continue;
            std::string text
                = std::to_string(item.start * 1000 / kSecond) + "-" + std::to_string(item.end * 1000 / kSecond);
            if (item.childClip)
                text += " "
                    + kelcore::utility::UTF16toStdString(
                        State().masterClips.at(item.childClip->masterClip).media.at(0).titleText);
            out.push_back(text);
        }
        return out;
    }

    static MovieTheme Theme(
        std::uint32_t speed, std::uint32_t intensity, char16_t const* opening = u"", char16_t const* closing = u"")
    {
        MovieTheme theme;
        theme.name = u"Travel";
        theme.speed = speed;
        theme.intensity = intensity;
        theme.openingTitle = opening;
        theme.closingTitle = closing;
        return theme;
    }
};

// Transitions lie over the cuts, centred, as many as the intensity asks and as long as the speed
// says (60 frames at 29.97 fps for speed 1); cuts next to a gap are no cuts.
TEST_F(MovieThemeTest, TheIntensityAndTheSpeedShapeTheTransitions)
{
    struct Case {
        std::uint32_t speed;
        std::uint32_t intensity;
        std::vector<std::string> transitions;
    } const cases[] = {
        {2, 0, {}}, {2, 1, {"4499-5500", "14499-15500"}}, {2, 2, {"4499-5500", "9499-10500", "14499-15500"}},
        {1, 7, {"3999-6001", "8999-11001", "13999-16001"}},
        {0, 2, {"3999-6001", "8999-11001", "13999-16001"}},  // no speed: the slowest
    };
    for (Case const& c : cases) {
        host::SimulatedHost::OpenProjectText(kFourCuts);
        ASSERT_TRUE(host::MovieThemes::Apply(Theme(c.speed, c.intensity))) << c.speed << " " << c.intensity;
        EXPECT_EQ(Items(0, MK::kTrackItemType_Transition), c.transitions) << c.speed << " " << c.intensity;
        ASSERT_TRUE(Sequence().movieTheme);
        EXPECT_EQ(*Sequence().movieTheme, Theme(c.speed, c.intensity));
    }
    // Applied again, cuts that have a transition keep it.
    ASSERT_TRUE(host::MovieThemes::Apply(Theme(3, 2)));
    EXPECT_EQ(Items(0, MK::kTrackItemType_Transition).size(), 3u);
}

// The titles go above the lowest track: the opening one at the start, the closing one over the
// end of the lowest track's last clip; applied again, the theme's titles are replaced.
TEST_F(MovieThemeTest, TheTitlesGoAtTheStartAndOverTheEndAndAreReplacedByTheNextTheme)
{
    ASSERT_TRUE(host::MovieThemes::Apply(Theme(2, 0, u"Hello", u"Bye")));
    EXPECT_EQ(Items(1, MK::kTrackItemType_Clip), (std::vector<std::string> {"0-5000 Hello", "25000-30000 Bye"}));
    ASSERT_TRUE(host::MovieThemes::Apply(Theme(2, 0, u"", u"The End")));
    EXPECT_EQ(Items(1, MK::kTrackItemType_Clip), (std::vector<std::string> {"25000-30000 The End"}));
    EXPECT_EQ(Sequence().videoTracks.size(), 2u);
}

TEST_F(MovieThemeTest, AnUnknownThemeOrNoSequenceChangesNothing)
{
    MovieTheme unknown = Theme(2, 2, u"Hello");
    unknown.name = u"Space";
    EXPECT_FALSE(host::MovieThemes::Apply(unknown));
    EXPECT_FALSE(Sequence().movieTheme);
    EXPECT_TRUE(Items(0, MK::kTrackItemType_Transition).empty());
    EXPECT_EQ(HostModel::Instance().UndoCount(), 0u);

    host::ThemesAndTagging::Instance().installedThemes.insert(u"Space");  // a theme with no look of its own
    EXPECT_TRUE(host::MovieThemes::Apply(unknown));
    EXPECT_EQ(host::MovieThemes::ThemeAt(u"/themes/Space.theme"), u"Space");
    EXPECT_EQ(host::MovieThemes::ThemeAt(u"Travel"), u"Travel");
    EXPECT_EQ(host::MovieThemes::ThemeAt(u"/themes/Moon"), u"");

    HostModel::Instance().Adjust([](ProjectState& state) { state.project.activeSequence = host::model::kNoEntry; });
    EXPECT_FALSE(host::MovieThemes::Apply(Theme(2, 2)));
}

}  // namespace
