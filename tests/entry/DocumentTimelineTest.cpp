/*
 * Drives the timeline methods of `document` on a small project of two clips and one sound, then
 * compares the returned text with the tracks, the playhead and the host's log. Scripts count in
 * frames while the model counts in ticks, so the expected positions are multiples of kFrame. Most
 * tests run a table of calls on one project, where each row starts from what the rows before it
 * left, so their order matters. The log tells a call that was refused by the host from one that
 * never got there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutomationFixture.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "lt/ScriptActions/ActionResults.h"
#include "app/TimelinePanel.h"
#include "lt/ScriptEditing.h"
#include "nql/ScriptTimeline.h"

namespace entrytest {
namespace {

using host::model::EntryId;
using kelcore::utility::UTF16toStdString;

// One frame at the 25 frames per second of the test project, which is 10160640000 ticks. The cut
// at 508032000000 in the project text is therefore frame 50, and the end at 1016064000000 is frame
// 100.
constexpr std::int64_t kFrame = kelmediatypes::kTicksPerSecond / 25;

// Two clips cut together on V1 at frame 50, the first clip's sound under both on A1.
char const kTimeline[] = R"({
 "format": "vn-project", "version": 1, "name": "Cuts",
 "clips": [
  {"key": "a", "name": "A.mov", "media": [{"path": "/media/A.mov"}]},
  {"key": "b", "name": "B.mov", "media": [{"path": "/media/B.mov"}]}
 ],
 "sequences": [{
  "name": "Edit", "videoFrameRate": [25, 1],
  "videoTracks": [{"name": "V1", "items": [
   {"kind": "clip", "clip": "a", "start": 0, "end": 508032000000},
   {"kind": "clip", "clip": "b", "start": 508032000000, "end": 1016064000000}]},
   {"name": "V2", "items": []}],
  "audioTracks": [{"name": "A1", "items": [{"kind": "clip", "clip": "a", "start": 0, "end": 1016064000000}]}]
 }],
 "activeSequence": 0
})";

std::string Success()
{
    return UTF16toStdString(LT::kScriptActionResultSuccess);
}

class DocumentTimelineTest : public AutomationTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, then the project is opened, and the log is cleared last so
        // that the counts in the tests start after the opening.
        AutomationTest::SetUp();
        host::SimulatedHost::OpenProjectText(kTimeline);
        host::HostLog::Instance().Clear();
    }

    static host::model::Sequence const& Sequence()
    {
        // Gives a reference into the open project, so a value needed for comparison after an edit
        // has to be copied first.
        return OpenProject()->sequences.at(OpenProject()->project.activeSequence);
    }
    // The items of a track of the active sequence that are not gaps, in order.
    static std::vector<host::model::TrackItem> ItemsOf(bool video, std::size_t track)
    {
        std::vector<host::model::TrackItem> items;
        // The sequence holds ids of tracks and a track holds ids of items, so each step is a
        // lookup by id. Using at makes a wrong index or id throw instead of reading past the end.
        EntryId const id = video ? Sequence().videoTracks.at(track) : Sequence().audioTracks.at(track);
        for (EntryId item : OpenProject()->tracks.at(id).items)
            if (OpenProject()->items.at(item).kind != MK::kTrackItemType_Gap)
                items.push_back(OpenProject()->items.at(item));
        // The items are copies. A list taken before an edit keeps the old state, which is why the
        // tests call this again after each script.
        return items;
    }
    // Gives the display names of an item's components, in the order the item holds them. Effects
    // on clips and the look of a transition are both read this way.
    static std::vector<std::string> ComponentsOf(host::model::TrackItem const& item)
    {
        std::vector<std::string> names;
        for (EntryId id : item.components)
            names.push_back(UTF16toStdString(OpenProject()->components.at(id).displayName));
        return names;
    }
    // A file the host can import, in the test's folder.
    std::string MediaFile(std::string const& name) { return folder.Write(name, "media"); }
};

TEST_F(DocumentTimelineTest, EffectsGoOnTheNamedClipsOfTheFlagsMedia)
{
    struct Case {
        char const* script;
        std::string result;
        std::size_t videoEffects;  // on A.mov's video
        std::size_t audioEffects;  // on its audio
    };
    // The rows add up on the same clip. The first puts one effect on the picture, the second one
    // on the sound, and the last two fail and must leave both counts at 1. Reverb with the flag
    // true fails because the flag selects the video effects, and Reverb is an audio one.
    Case const cases[] = {
        {"document.applyEffect('Gaussian Blur', 'A.mov')", Success(), 1, 0},  // the flag is true
        {"document.applyEffect('Reverb', 'A.mov', false)", Success(), 1, 1},
        {"document.applyEffect('Reverb', 'A.mov', true)", UTF16toStdString(LT::kScriptActionResultNoEffect), 1, 1},
        {"document.applyEffect('Tint', 'Nobody.mov')", UTF16toStdString(LT::kScriptActionResultNoClip), 1, 1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Eval(c.script), c.result) << c.script;
        EXPECT_EQ(ComponentsOf(ItemsOf(true, 0)[0]).size(), c.videoEffects) << c.script;
        EXPECT_EQ(ComponentsOf(ItemsOf(false, 0)[0]).size(), c.audioEffects) << c.script;
    }
    EXPECT_EQ(ComponentsOf(ItemsOf(true, 0)[0]), std::vector<std::string>({"Gaussian Blur"}));
    // The script left the flag out, and the host was still given "true", so the default is filled
    // in before the call is passed on.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::LTApplyEffect")[0].args,
        std::vector<std::string>({"Gaussian Blur", "A.mov", "true"}));
    // A single undo takes away the Reverb, the last effect that was applied. The two failed calls
    // after it must therefore not have added undo steps of their own.
    EXPECT_TRUE(host::model::HostModel::Instance().Undo());
    EXPECT_TRUE(ComponentsOf(ItemsOf(false, 0)[0]).empty());
}

TEST_F(DocumentTimelineTest, ATransitionLiesOverTheCutBetweenTheNamedClips)
{
    struct Case {
        char const* script;
        std::string result;
    };
    // The order of the rows matters: the second places the transition that makes the third fail.
    // The first row asks for 4294967295 frames, which at 10160640000 ticks each is about 4.4e19,
    // beyond the 9.2e18 or so that a signed 64-bit count can hold.
    Case const cases[] = {
        // Frames far longer than a tick count holds (and longer than the clips) are refused.
        {"document.applyTransition('Cross Dissolve', 'A.mov', 'B.mov', 4294967295, true)",
            UTF16toStdString(LT::kScriptActionResultRefused)},
        {"document.applyTransition('Cross Dissolve', 'A.mov', 'B.mov', 10, true)", Success()},
        {"document.applyTransition('Dip to Black', 'A.mov', 'B.mov', 10, true)",
            UTF16toStdString(LT::kScriptActionResultRefused)},  // the cut has one
        {"document.applyTransition('Cross Dissolve', 'B.mov', 'A.mov', 10, true)",
            UTF16toStdString(LT::kScriptActionResultRefused)},  // no cut there
        {"document.applyTransition('Constant Power', 'A.mov', 'B.mov', 10, true)",
            UTF16toStdString(LT::kScriptActionResultNoTransition)},
        {"document.applyTransition('Cross Dissolve', 'A.mov', 'B.mov', 10)", "Insufficient Parameters"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(c.script), c.result) << c.script;
    std::vector<host::model::TrackItem> const items = ItemsOf(true, 0);
    // Clip, transition, clip: the transition is an item of its own between the two it joins, so it
    // is found at index 1.
    ASSERT_EQ(items.size(), 3u);
    host::model::TrackItem const& transition = items[1];
    EXPECT_EQ(transition.kind, MK::kTrackItemType_Transition);
    // The 10 frames are split evenly over the cut at frame 50, giving 45 to 55.
    EXPECT_EQ(transition.start, 45 * kFrame);
    EXPECT_EQ(transition.end, 55 * kFrame);
    EXPECT_EQ(ComponentsOf(transition), std::vector<std::string>({"Cross Dissolve"}));
    // Six rows but five host calls. The refused ones were refused by the host, while the row with
    // four arguments stopped before it.
    EXPECT_EQ(CallsOf("LT::LTApplyTransition"), 5u);
}

TEST_F(DocumentTimelineTest, ATransitionThatWouldRunIntoAnotherIsRefused)
{
    // The same cut, and a transition over B.mov's end (frames 95 to 100).
    std::string project = kTimeline;
    // This has to match the clip's text in kTimeline character for character. If it did not, find
    // would give npos and replace would throw.
    std::string const last = R"({"kind": "clip", "clip": "b", "start": 508032000000, "end": 1016064000000})";
    // In frames of 10160640000 ticks the added transition starts at 95 and ends at 100, together
    // with B.mov.
    project.replace(project.find(last), last.size(),
        last + R"(, {"kind": "transition", "start": 965260800000, "end": 1016064000000})");
    // Opens the changed text in place of the project from SetUp.
    host::SimulatedHost::OpenProjectText(project);
    // 96 frames over the cut at 50 would run from 2 to 98; 90 frames end where the other starts.
    EXPECT_EQ(Eval("document.applyTransition('Cross Dissolve', 'A.mov', 'B.mov', 96, true)"),
        UTF16toStdString(LT::kScriptActionResultRefused));
    // The two clips and the transition at the end: the refused call added nothing.
    EXPECT_EQ(ItemsOf(true, 0).size(), 3u);
    EXPECT_EQ(Eval("document.applyTransition('Cross Dissolve', 'A.mov', 'B.mov', 90, true)"), Success());
    std::vector<host::model::TrackItem> const items = ItemsOf(true, 0);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].kind, MK::kTrackItemType_Transition);
    EXPECT_EQ(items[1].start, 5 * kFrame);
    // Half of 90 on each side of frame 50 gives 5 to 95. Ending exactly where the next transition
    // starts is allowed, as the two share no frame.
    EXPECT_EQ(items[1].end, 95 * kFrame);
}

TEST_F(DocumentTimelineTest, FilesGoToTheTracksOfTheModeAndBadIndicesAreRefused)
{
    // Both files are really written, so the import can find them. The last row of the table uses a
    // path that does not exist.
    std::string const movie = MediaFile("C.mov");
    std::string const sound = MediaFile("D.wav");
    std::string const files = "['" + movie + "', '" + sound + "']";
    struct Case {
        std::string script;
        std::string result;
        std::vector<std::string> logged;  // mode and track indices passed
        std::size_t v1, v2, a1;           // clips on the tracks afterwards
    };
    // Script track numbers count from 1 and the host's from 0, so 2 and 1 are logged as 1 and 0. A
    // script's 0 wraps round to 4294967295, which the host refuses as a bad index. The movie adds
    // a clip to a video track and one to A1, and the sound file adds one to A1, so A1 goes from 1
    // to 3 to 5. One missing file makes the whole call fail, and the movie listed with it is not
    // placed either.
    Case const cases[] = {
        {"document.addFilesToSequence(" + files + ")", Success(), {"2", "0", "0"}, 3, 0, 3},
        {"document.addFilesToSequence(" + files + ", 1, 2, 1)", Success(), {"1", "1", "0"}, 3, 1, 5},
        {"document.addFilesToSequence(" + files + ", 1, 3, 5)", UTF16toStdString(NQL::kScriptResultBadTrackIndex),
            {"1", "2", "4"}, 3, 1, 5},
        {"document.addFilesToSequence(" + files + ", 1, 0, 1)", UTF16toStdString(NQL::kScriptResultBadTrackIndex),
            {"1", "4294967295", "0"}, 3, 1, 5},
        {"document.addFilesToSequence(['" + movie + "', '/no/such.mov'])",
            UTF16toStdString(NQL::kScriptResultImportFailed), {"2", "0", "0"}, 3, 1, 5},
    };
    for (Case const& c : cases) {
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval(c.script), c.result) << c.script;
        auto const calls = host::HostLog::Instance().EntriesOf("NQL::AutomateImportedFilesToSequence");
        ASSERT_EQ(calls.size(), 1u) << c.script;
        // Skips the first argument, which describes the files, and takes the next three: mode,
        // video track and audio track.
        EXPECT_EQ(std::vector<std::string>(calls[0].args.begin() + 1, calls[0].args.begin() + 4), c.logged) << c.script;
        EXPECT_EQ(ItemsOf(true, 0).size(), c.v1) << c.script;
        EXPECT_EQ(ItemsOf(true, 1).size(), c.v2) << c.script;
        EXPECT_EQ(ItemsOf(false, 0).size(), c.a1) << c.script;
    }
    // Appended after what was there, one after the other.
    std::vector<host::model::TrackItem> const v1 = ItemsOf(true, 0);
    EXPECT_EQ(v1[2].childClip->name, u"C.mov");
    // Frame 100 is where B.mov ends on V1, so the new clip follows without a gap.
    EXPECT_EQ(v1[2].start, 100 * kFrame);
}

TEST_F(DocumentTimelineTest, FileListsThatAreNoArraysOrEmptyPlaceNothing)
{
    // A text instead of an array is no error: the call gives no result and leaves the success
    // text.
    EXPECT_EQ(Eval("typeof document.addFilesToSequence('/media/C.mov')"), "undefined");
    EXPECT_EQ(Eval("document.getErrorString()"), Success());
    // An empty array, in contrast, throws with number 32 and leaves a text of its own.
    EXPECT_EQ(Eval(ErrorNumberOf("document.addFilesToSequence([])")), "32");
    EXPECT_EQ(Eval("document.getErrorString()"), "Insufficinet Input Parameters");
    // The array claims 4294967295 entries without holding one. The call fails with number 20
    // before anything is passed to the host.
    EXPECT_EQ(Eval(ErrorNumberOf("var a = []; a.length = 4294967295; document.addFilesToSequence(a)")), "20");
    EXPECT_EQ(CallsOf("NQL::AutomateImportedFilesToSequence"), 0u);
}

// Past the first thousand entries: every one reaches the host.
TEST_F(DocumentTimelineTest, EveryEntryOfALongListReachesTheHost)
{
    // The paths do not exist, so the import fails. What counts here is the number of files the
    // host was given, which the log records.
    EXPECT_EQ(Eval("var l = []; for (var i = 0; i < 1500; ++i) l.push('/no/file' + i + '.mov');"
                   "document.addFilesToSequence(l)"),
        UTF16toStdString(NQL::kScriptResultImportFailed));
    auto const calls = host::HostLog::Instance().EntriesOf("NQL::AutomateImportedFilesToSequence");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], "1500 files");
}

TEST_F(DocumentTimelineTest, PlayheadAndTrimMoveWhatTheScriptNames)
{
    EXPECT_EQ(Eval("document.moveCTI(30)"), Success());
    EXPECT_EQ(Sequence().playerPosition, 30 * kFrame);
    // A negative position is refused, and the playhead stays at frame 30 where the call before put
    // it.
    EXPECT_EQ(Eval("document.moveCTI(-1)"), UTF16toStdString(NQL::kScriptResultBadPosition));
    EXPECT_EQ(Sequence().playerPosition, 30 * kFrame);
    // Past the end of the 100-frame sequence the playhead stops at its end.
    EXPECT_EQ(Eval("document.moveCTI(1000)"), Success());
    EXPECT_EQ(Sequence().playerPosition, 100 * kFrame);

    EXPECT_EQ(Eval("document.trimClip('B.mov', 1)"), "Insufficient Parameters");
    // With an argument missing the trim is refused before the host is asked, so B.mov still ends
    // at frame 100.
    EXPECT_EQ(CallsOf("NQL::TrimSelection"), 0u);
    EXPECT_EQ(ItemsOf(true, 0)[1].end, 100 * kFrame);

    // With 1 as second argument, -10 moves the clip's end from frame 100 to 90. The 7 further down
    // is refused, and so is a name that no clip has. Neither changes the end again.
    EXPECT_EQ(Eval("document.trimClip('B.mov', 1, -10)"), Success());
    EXPECT_EQ(ItemsOf(true, 0)[1].end, 90 * kFrame);
    EXPECT_EQ(Eval("document.trimClip('B.mov', 7, -10)"), UTF16toStdString(LT::kScriptActionResultRefused));
    EXPECT_EQ(Eval("document.trimClip('Nobody.mov', 1, -10)"), UTF16toStdString(LT::kScriptActionResultNoClip));
    EXPECT_EQ(ItemsOf(true, 0)[1].end, 90 * kFrame);
}

TEST_F(DocumentTimelineTest, ListsNamesAndTimesComeFromTheHost)
{
    struct Case {
        char const* script;
        std::string result;
    };
    // Lists come as one text with a line per entry, and times as frame numbers in text form, with
    // -1 for a clip that is not found. The rows after setClipName rely on the new name. As
    // setClipName gives no result even when it fails, its outcome has to be read from
    // getErrorString.
    Case const cases[] = {
        {"document.getEffectsList(true)", "Gaussian Blur\nBrightness & Contrast\nTint"},
        {"document.getEffectsList(false)", "Reverb\nBalance\nDenoiser\nSurround Panner"},
        {"document.getTransitionsList(true)", "Cross Dissolve\nDip to Black"},
        {"document.getTransitionsList(false)", "Constant Power\nConstant Gain"},
        {"document.getClipStartTime('B.mov', true)", "50"},
        {"document.getClipEndTime('B.mov', true)", "100"},
        {"document.getClipEndTime('A.mov', false)", "100"},
        {"document.getClipStartTime('Nobody.mov', true)", "-1"},
        {"typeof document.setClipName('A.mov', 'Opening', true)", "undefined"},
        {"document.getErrorString()", Success()},
        {"document.getClipEndTime('Opening', true)", "50"},
        {"document.getClipEndTime('A.mov', false)", "100"},  // its sound keeps the name
        {"document.setClipName('Nobody.mov', 'X', true); document.getErrorString()",
            UTF16toStdString(LT::kScriptActionResultNoClip)},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(c.script), c.result) << c.script;
}

TEST_F(DocumentTimelineTest, RenderTimelineAsksTheTimelinePanelWhenItIsOpen)
{
    EXPECT_EQ(Eval("typeof document.renderTimeline()"), "undefined");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("NQL::Handler::Command").size(), 1u);
    host::TimelinePanel::Close();
    // Drops the command logged while the panel was open, so that the count below covers just the
    // call made with the panel closed.
    host::HostLog::Instance().Clear();
    // A closed panel is not an error for the script: the call does nothing and does not throw.
    EXPECT_EQ(Eval(ErrorNumberOf("document.renderTimeline()")), "none");
    EXPECT_EQ(CallsOf("NQL::Handler::Command"), 0u);
}

}  // namespace
}  // namespace entrytest
