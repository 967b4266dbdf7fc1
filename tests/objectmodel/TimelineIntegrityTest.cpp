// Scripts that cut, move and remove items of the demo project's timeline: the pieces go on playing
// their media, transitions stay on their cuts, holes are gaps, and what is saved reopens as it was.
#include <string>
#include <vector>

#include "RootFixture.h"
#include "SecondsText.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"
#include "model/TimelineCheck.h"
#include "model/TrackLayout.h"

namespace objectmodeltest {
namespace {

using host::model::HostModel;
using host::model::MediaKind;
using host::model::ProjectState;
using host::model::TrackItem;

constexpr std::int64_t kSecond = 254016000000;

// The demo project: "Sequence 01" with Video 1 (beach 0-5, a transition 4.5-5.5, city 5-10, a gap,
// beach 12-15), Video 2 (a title 1-4), Audio 1 (beach 0-5, a transition, city 5-10), an empty
// Audio 2, Narration (2-8) and Soundtrack (music 0-15).
class TimelineIntegrityTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        ASSERT_EQ(
            Eval("var p = kod.project; var s = p.sequence; var v1 = s.getVideoTrackAt(0); s.name"), "Sequence 01");
    }

    static ProjectState const& State() { return *HostModel::Instance().Project(); }
    static host::model::Sequence const& Shown() { return State().sequences.at(State().project.activeSequence); }
    static std::vector<TrackItem> Items(MediaKind media, std::size_t track)
    {
        std::vector<TrackItem> items;
        for (EntryId id : State().tracks.at(Shown().TracksOf(media).at(track)).items)
            items.push_back(State().items.at(id));
        return items;
    }
    // "start-end" in seconds of each item, gaps in brackets and transitions marked "~".
    static std::string Layout(MediaKind media, std::size_t track)
    {
        std::string text;
        for (TrackItem const& item : Items(media, track)) {
            std::string span = SecondsText(item.start) + "-" + SecondsText(item.end);
            if (item.kind == MK::kTrackItemType_Gap)
                span = "(" + span + ")";
            else if (item.kind == MK::kTrackItemType_Transition)
                span = "~" + span;
            text += (text.empty() ? "" : " ") + span;
        }
        return text;
    }
    // Each clip's in-point in seconds, in track order.
    static std::string InPoints(MediaKind media, std::size_t track)
    {
        std::string text;
        for (TrackItem const& item : Items(media, track))
            if (item.kind == MK::kTrackItemType_Clip)
                text += (text.empty() ? "" : " ") + SecondsText(item.mediaIn);
        return text;
    }
    // "time:value" of the keyframes of a clip's parameter.
    static std::string Keys(TrackItem const& item, char16_t const* component, char16_t const* parameter)
    {
        std::string text;
        for (EntryId id : item.components) {
            host::model::Component const& found = State().components.at(id);
            if (found.displayName != component)
                continue;
            for (host::model::Parameter const& param : found.params)
                if (param.name == parameter)
                    for (host::model::Keyframe const& key : param.keyframes) {
                        std::string value = std::to_string(key.value.at(0));
                        value.erase(value.find_last_not_of('0') + 1);
                        if (value.back() == '.')
                            value.pop_back();
                        text += (text.empty() ? "" : " ") + SecondsText(key.ticks) + ":" + value;
                    }
        }
        return text;
    }
    // The timeline keeps its rules, and the saved project reopens to the same project.
    static void ExpectWholeAndReopens(std::string const& after)
    {
        EXPECT_EQ(host::model::TimelineFault(State()), "") << after;
        HostModel& model = HostModel::Instance();
        std::string const saved = host::model::ProjectFile::Format(State(), model);
        try {
            EXPECT_EQ(host::model::ProjectFile::Format(host::model::ProjectFile::Parse(saved, model), model), saved)
                << after;
        } catch (host::model::ProjectFileError const& error) {
            ADD_FAILURE() << after << ": the saved project does not reopen: " << error.what();
        }
    }
};

TEST_F(TimelineIntegrityTest, ARazorsRightHandPieceGoesOnPlayingTheMediaWithItsKeyframesInPlace)
{
    EXPECT_EQ(Eval("[s.setCTI(0.25), s.razor()].join()"), "true,true");
    EXPECT_EQ(Layout(MediaKind::kAudio, 0), "0-0.25 0.25-5 ~4.5-5.5 5-10");
    EXPECT_EQ(InPoints(MediaKind::kAudio, 0), "0 0.25 0");
    EXPECT_EQ(InPoints(MediaKind::kAudio, 3), "0 0.25");  // the soundtrack
    // The volume fell from 0 to -6 dB over the first half second: the left piece keeps its
    // keyframes, the right one starts at the value at the cut and reaches -6 where it did.
    std::vector<TrackItem> const audio = Items(MediaKind::kAudio, 0);
    EXPECT_EQ(Keys(audio.at(0), u"Volume", u"Clip Volume"), "0:0 0.5:-6");
    EXPECT_EQ(Keys(audio.at(1), u"Volume", u"Clip Volume"), "0:-3 0.25:-6");
    ExpectWholeAndReopens("razor at 0.25 s");

    // At 2.5 s, past the last keyframes: the piece holds the last values.
    EXPECT_EQ(Eval("[s.setCTI(2.5), s.razor()].join()"), "true,true");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-0.25 0.25-2.5 2.5-5 ~4.5-5.5 5-10 (10-12) 12-15");
    EXPECT_EQ(InPoints(MediaKind::kVideo, 0), "0 0.25 2.5 0 0");
    TrackItem const right = Items(MediaKind::kVideo, 0).at(2);
    EXPECT_EQ(Keys(right, u"Opacity", u"Opacity"), "0:100");
    EXPECT_EQ(Eval("v1.getItemAt(2).getComponentAt(1).getParamValue('Opacity', 0)"), "100");
    ExpectWholeAndReopens("razor at 2.5 s");

    // A clip at another speed plays media at that speed.
    HostModel::Instance().Adjust([](ProjectState& state) {
        EntryId const city
            = state.tracks.at(state.sequences.at(state.project.activeSequence).videoTracks.at(0)).items.at(4);
        state.items.at(city).speed = 0.5;
        state.items.at(city).mediaIn = kSecond;
    });
    EXPECT_EQ(Eval("[s.setCTI(8), s.razor()].join()"), "true,true");
    EXPECT_EQ(InPoints(MediaKind::kVideo, 0), "0 0.25 2.5 1 2.5 0");
    ExpectWholeAndReopens("razor at 8 s at half speed");
}

TEST_F(TimelineIntegrityTest, ARazorCutsNeitherGapsNorTheClipsUnderATransition)
{
    // 4.8 s lies in the transitions of Video 1 and Audio 1: those tracks stay whole.
    EXPECT_EQ(Eval("[s.setCTI(4.8), s.razor()].join()"), "true,true");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-5 ~4.5-5.5 5-10 (10-12) 12-15");
    EXPECT_EQ(Layout(MediaKind::kAudio, 0), "0-5 ~4.5-5.5 5-10");
    EXPECT_EQ(Layout(MediaKind::kAudio, 2), "(0-2) 2-4.8 4.8-8");  // the narration is cut
    // 11 s lies in Video 1's gap: it stays one gap.
    EXPECT_EQ(Eval("[s.setCTI(11), s.razor()].join()"), "true,true");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-5 ~4.5-5.5 5-10 (10-12) 12-15");
    EXPECT_EQ(Layout(MediaKind::kAudio, 3), "0-4.8 4.8-11 11-15");
    ExpectWholeAndReopens("razors in a transition and a gap");
}

TEST_F(TimelineIntegrityTest, APasteOverAClipLeavesItsRestPlayingOnAndTakesTheTransitionsItCovers)
{
    // The first beach clip of Video 1 pasted at 6 s covers the end of the city clip and some of
    // the gap; pasted again at 4 s it covers the transition, the cut and the first paste's head.
    EXPECT_EQ(Eval("[v1.getItemAt(0).select(), s.copy(), s.setCTI(6), s.paste()].join()"), "true,true,true,true");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-5 ~4.5-5.5 5-6 6-11 (11-12) 12-15");
    EXPECT_EQ(InPoints(MediaKind::kVideo, 0), "0 0 0 0");
    EXPECT_EQ(Eval("[s.setCTI(4), s.paste()].join()"), "true,true");  // over the transition
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-4 4-9 9-11 (11-12) 12-15");
    EXPECT_EQ(InPoints(MediaKind::kVideo, 0), "0 0 3 0");  // the rest of the first paste goes on
    ExpectWholeAndReopens("pastes");
}

TEST_F(TimelineIntegrityTest, SmartTrimmingKeepsEachPieceOnItsMedia)
{
    HostModel::Instance().Adjust([](ProjectState& state) {
        EntryId const beach
            = state.tracks.at(state.sequences.at(state.project.activeSequence).videoTracks.at(0)).items.at(0);
        TrackItem& item = state.items.at(beach);
        item.smartTrimValid = true;
        item.smartTrimSections = {{101, 1 * kSecond, 2 * kSecond, u"dark", u"Too dark", true, false}};
    });
    EXPECT_EQ(Eval("s.refreshAllTracks(); var first = v1.getItemAt(0); first.select(); first.trimSelectedSTSections()"),
        "true");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-1 (1-2) 2-5 ~4.5-5.5 5-10 (10-12) 12-15");
    EXPECT_EQ(InPoints(MediaKind::kVideo, 0), "0 2 0 0");
    ExpectWholeAndReopens("smart trim");
}

// A transition belongs to the cut it lies over: it moves with the cut, or goes with it.
TEST_F(TimelineIntegrityTest, TransitionsMoveWithTheirCutOrGoWithIt)
{
    struct Case {
        char const* edit;
        char const* video;  // Video 1 afterwards
    };
    Case const cases[] = {
        // An insert at 0 moves everything on by the beach clip's 10 s, the transition with it.
        {"v1.addClip(p.getBinAt(0).getItemAt(0), 0)", "0-10 10-15 ~14.5-15.5 15-20 (20-22) 22-25"},
        // Sliding the city clip by 1 s moves both its cuts: the one with the beach clip and the
        // transition on it.
        {"v1.getItemAt(2).slide(1)", "0-6 ~5.5-6.5 6-11 (11-12) 12-15"},
        // Rolling the cut 0.5 s later moves the transition the same way.
        {"v1.getItemAt(2).roll(0.5, true)", "0-5.5 ~5-6 5.5-10 (10-12) 12-15"},
        // Moving the city clip away leaves no cut: its transition goes.
        {"v1.getItemAt(2).select(); v1.getItemAt(2).moveInTrack(0.5)", "0-5 (5-5.5) 5.5-10.5 (10.5-12) 12-15"},
        // Removing the beach clip takes the cut too.
        {"v1.getItemAt(0).remove()", "(0-5) 5-10 (10-12) 12-15"},
        // Inserting at the cut puts a clip between the two: no cut is left for the transition.
        {"v1.addClip(p.getBinAt(0).getItemAt(1), 5)", "0-5 5-15 15-20 (20-22) 22-25"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Eval(c.edit), "true") << c.edit;
        EXPECT_EQ(Layout(MediaKind::kVideo, 0), c.video) << c.edit;
        ExpectWholeAndReopens(c.edit);
        while (HostModel::Instance().UndoCount() > 0)
            HostModel::Instance().Undo();
        ASSERT_EQ(Eval("s.deselectAll(); s.refreshAllTracks(); v1.numItems"), "5");
    }
}

TEST_F(TimelineIntegrityTest, ClearingLeavesAGapThatRippleDeleteCloses)
{
    EXPECT_EQ(Eval("[v1.getItemAt(4).select(), s.clear()].join()"), "true,true");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-5 ~4.5-5.5 5-10");
    EXPECT_EQ(Eval("[s.deselectAll(), v1.getItemAt(0).select(), s.clear(), v1.numItems].join()"), "true,true,true,2");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "(0-5) 5-10");  // the transition went with its cut
    ExpectWholeAndReopens("clear");
    EXPECT_EQ(
        Eval("v1.getItemAt(0).rippleDelete(); s.refreshAllTracks(); v1 = s.getVideoTrackAt(0); v1.numItems"), "1");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-5");
    ExpectWholeAndReopens("ripple delete");
}

}  // namespace
}  // namespace objectmodeltest
