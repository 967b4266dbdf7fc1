// Scripts that use smart trim and smart mix, the archiver, content analysis, object tracking and
// attaching to a tracked object on kod.project, checked on the host's model, log and files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RootFixture.h"
#include "app/ObjectTracker.h"
#include "app/SmartFeatures.h"
#include "model/ProjectFile.h"
#include "base/Reactions.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/SmartTrimManager.h"
#include "tvn/Command.h"

namespace objectmodeltest {
namespace {

// Ticks in one second, the unit of the model's times in these tests; 1.5 s is 381024000000 ticks.
constexpr std::int64_t kSecond = 254016000000;

class SmartFeaturesTest : public RootTest {
protected:
    // Dereferences the host's current project, so a project has to be open when it or a helper
    // built on it is called.
    static host::model::ProjectState const& State() { return *HostModel::Instance().Project(); }
    static EntryId FirstClip()
    {
        // Takes the first item on the first video track of the active sequence; at() throws if the
        // project has no such track or item.
        host::model::Sequence const& sequence = State().sequences.at(State().project.activeSequence);
        return State().tracks.at(sequence.videoTracks.at(0)).items.at(0);
    }
    static host::model::TrackItem const& Item(EntryId id) { return State().items.at(id); }
    // The demo's first clip (0 to 5 s) with two sections, given out of time order.
    static void AddSections()
    {
        // The id is looked up before the edit and the item found again inside it, because the
        // change has to be made on the state that Adjust passes in. Stored index 0 is the section
        // at 3 to 4 s, which a script sees at index 1.
        EntryId const clip = FirstClip();
        HostModel::Instance().Adjust([clip](host::model::ProjectState& state) {
            host::model::TrackItem& item = state.items.at(clip);
            item.smartTrimValid = true;
            item.smartTrimSections = {{101, 3 * kSecond, 4 * kSecond, u"shake", u"Shaky", false, false},
                {102, 1 * kSecond, 2 * kSecond, u"dark", u"Too dark", false, false}};
        });
    }
    static bool RepositoryHolds(char16_t const* key)
    {
        // A null item means that nothing is stored under the key. The tests use this to see that a
        // call leaves no entry behind in the shared repository.
        return !LT::ScriptActions::GetAutomationDataRepository()->GetItem(key).IsNull();
    }
};

TEST_F(SmartFeaturesTest, SmartTrimOptionsChangeOnlyTheScriptsValues)
{
    EXPECT_EQ(Eval("kod.project.getSmartTrimOptions().join()"), "QualityLevel:3,InterestLevel:3,Mode:Manual");
    auto manager = LT::SmartTrim::GetSmartTrimManagerInstance();
    LT::SmartTrim::SmartTrimOptions options;
    // The script's setter has no argument for tags, so a weight planted through the manager shows
    // whether the setter keeps the options it was not given.
    options.considerTags[7] = {true, 5};
    manager->SetSmartTrimOptions(options);
    // 4000000000 is above the largest signed 32-bit value, 2147483647, but fits in an unsigned
    // one, so it has to come back without a change of sign.
    EXPECT_EQ(Eval("kod.project.setSmartTrimOptions(2, 4000000000, 'Automatic')"), "true");
    EXPECT_EQ(
        Eval("kod.project.getSmartTrimOptions().join()"), "QualityLevel:2,InterestLevel:4000000000,Mode:Automatic");
    manager->GetSmartTrimOptions(options);
    ASSERT_EQ(options.considerTags.count(7), 1u);
    EXPECT_EQ(options.considerTags[7].weight, 5u);
    // The mode name is compared with its case: 'automatic' is not taken as Automatic and reads
    // back as Manual.
    EXPECT_EQ(Eval("kod.project.setSmartTrimOptions(2, 4, 'automatic'); kod.project.getSmartTrimOptions()[2]"),
        "Mode:Manual");
    EXPECT_EQ(Eval("kod.project.setSmartTrimOptions(NaN, 4, 'Manual')"), kBadArguments);

    EXPECT_EQ(Eval("kod.project.isSmartTrimModeON()"), "false");
    EXPECT_EQ(Eval("kod.project.toggleSmartTrim() && kod.project.isSmartTrimModeON()"), "true");
    LT::SmartTrim::SetSmartTrimAvailable(false);
    // When smart trim is unavailable the question itself fails; the script does not get false as
    // an answer.
    EXPECT_EQ(Eval("kod.project.isSmartTrimModeON()"), kBadArguments);
}

TEST_F(SmartFeaturesTest, SectionsAreListedSelectedKeptAndTrimmed)
{
    AddSections();
    // Script variables live on between Eval calls, so t and s0 are used through the rest of the
    // test.
    EXPECT_EQ(Eval("var t = kod.project.sequence.getVideoTrackAt(0).getItemAt(0); t.numSmartTrimSections"), "2");
    // In time order, whatever order the host keeps them in.
    EXPECT_EQ(Eval("var s0 = t.getSmartTrimSectionAt(0); s0.startTime.secs + '-' + s0.endTime.secs + ' ' + s0.reason"),
        "1-2 Too dark");
    EXPECT_EQ(Eval("t.getSmartTrimSectionAt(1).reason"), "Shaky");
    EXPECT_EQ(Eval("t.getSmartTrimSectionAt(2)"), kBadArguments);
    // Asking again for the same section gives the same script object, so a script may compare
    // sections with ===.
    EXPECT_EQ(Eval("t.getSmartTrimSectionAt(0) === s0"), "true");

    // Both calls return false although isSelected shows that they took effect, so the return value
    // does not tell a script whether the selection changed.
    EXPECT_EQ(Eval("s0.select() + ' ' + s0.isSelected()"), "false true");
    EXPECT_EQ(Eval("s0.deselect() + ' ' + s0.isSelected()"), "false false");
    EXPECT_EQ(Eval("var old = s0.startTime; s0.setStartTime(1.5)"), "true");
    EXPECT_EQ(Eval("s0.startTime.ticks"), std::to_string(kSecond * 3 / 2));
    // The time object fetched before the change is no longer valid once the new start has been set
    // and read; a script has to fetch startTime again.
    EXPECT_EQ(Eval("old.secs"), kInvalidObject);
    for (char const* bad : {"NaN", "Infinity", "1e300"})
        EXPECT_EQ(Eval(std::string("s0.setEndTime(") + bad + ")"), kBadArguments) << bad;
    EXPECT_EQ(Eval("s0.setEndTime(9); s0.endTime.secs"), "2");  // past the clip: the host keeps its end

    // Script index 1 is the section at 3 to 4 s, which the host stores at index 0, so the flag has
    // to appear there.
    EXPECT_EQ(Eval("t.getSmartTrimSectionAt(1).keep()"), "true");
    EXPECT_TRUE(Item(FirstClip()).smartTrimSections[0].kept);
    EXPECT_EQ(Eval("t.numSmartTrimSections"), "2");  // the list stands until done
    // Finishing drops the kept section, which takes the count from 2 to 1. The section s0 stood
    // for remains, but the object made from the old list becomes invalid.
    EXPECT_EQ(Eval("t.doneWithSmartTrim() && t.numSmartTrimSections"), "1");
    EXPECT_EQ(Eval("s0.reason"), kInvalidObject);

    // Select-all and trim work on the timeline's selection.
    EXPECT_EQ(Eval("t.selectAllSTSections()"), "false");
    EXPECT_EQ(Eval("t.select(); t.selectAllSTSections() && t.getSmartTrimSectionAt(0).isSelected()"), "true");
    EntryId const clip = FirstClip();
    EXPECT_EQ(Eval("t.trimSelectedSTSections()"), "true");
    host::model::Track const& track = State().tracks.at(Item(clip).track);
    // Other kinds of item on the track are skipped, and the limit of 5 s leaves out the demo's
    // later clips. The remaining section ran from 1.5 to 2 s, so the clip of 0 to 5 s becomes 0 to
    // 1.5 and 2 to 5, with the second part left where it was.
    std::vector<std::pair<std::int64_t, std::int64_t>> clips;
    for (EntryId id : track.items)
        if (Item(id).kind == MK::kTrackItemType_Clip && Item(id).start < 5 * kSecond)
            clips.emplace_back(Item(id).start, Item(id).end);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], std::make_pair(std::int64_t(0), kSecond * 3 / 2));
    EXPECT_EQ(clips[1], std::make_pair(2 * kSecond, 5 * kSecond));
    EXPECT_EQ(Eval("t.trimSelectedSTSections()"), "false");  // nothing selected is left
    // The whole trim is one undo step: a single undo gives the first clip its end at 5 s again.
    EXPECT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(Item(clip).end, 5 * kSecond);
}

TEST_F(SmartFeaturesTest, SmartMixLowersTheBackgroundUnderTheDialogue)
{
    // The demo's soundtrack is background under the dialogue of "Audio 1" (0 to 10 s).
    host::model::Sequence const& sequence = State().sequences.at(State().project.activeSequence);
    // The track is found by name, not by index. If no track has the name, the at() in the
    // assertion below throws and the test fails there.
    EntryId soundtrack = host::model::kNoEntry;
    for (EntryId id : sequence.audioTracks)
        if (State().tracks.at(id).name == u"Soundtrack")
            soundtrack = id;
    ASSERT_EQ(State().tracks.at(soundtrack).autoDuckCriteria, 2);
    EntryId const music = State().tracks.at(soundtrack).items.at(0);
    // Reads the volume curve from the model afresh at each call, so the same lambda serves before
    // the mix, after it and after the undo. Keyframe ticks count from the clip's start; adding
    // that start turns them into sequence times that can be compared with the dialogue.
    auto const keys = [&] {
        std::vector<std::pair<std::int64_t, double>> found;
        for (EntryId id : Item(music).components)
            if (State().components.at(id).displayName == u"Volume")
                for (host::model::Keyframe const& key : State().components.at(id).params.at(0).keyframes)
                    found.emplace_back(key.ticks + Item(music).start, key.value.at(0));
        return found;
    };
    // The soundtrack may already have keyframes, so the test compares with this list and does not
    // assume an empty one.
    auto const before = keys();
    EXPECT_EQ(Eval("var r = kod.project.applySmartMix(); r.bool + ' ' + r.string"), "true ");
    auto const after = keys();
    ASSERT_GT(after.size(), before.size());
    // Down to -12 dB over the dialogue, within the clip.
    std::int64_t const from = std::max<std::int64_t>(0, Item(music).start);
    // The dialogue starts at 0, so the lowered stretch begins there or at the music clip's start,
    // whichever is later. The exact comparison works because -12.0 has an exact binary form.
    EXPECT_NE(std::find(after.begin(), after.end(), std::make_pair(from, -12.0)), after.end());
    // The saved project holds the mix, and so does the smart-mix dump; one undo takes it back.
    std::string const saved = host::model::ProjectFile::Format(State(), HostModel::Instance());
    EXPECT_NE(saved.find("-12.0"), std::string::npos);
    std::string const dump = (std::filesystem::path(::testing::TempDir()) / "vn-mix.xml").string();
    EXPECT_EQ(Eval("kod.project.sequence.dumpSmartMixDataToFile('" + dump + "')"), "true");
    std::ifstream in(dump);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("-12"), std::string::npos);
    std::filesystem::remove(dump);
    EXPECT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(keys(), before);
}

TEST_F(SmartFeaturesTest, SmartMixReportsTheHostsOutcome)
{
    EXPECT_EQ(Eval("var r = kod.project.applySmartMix(); r.bool + ' ' + r.string"), "true ");
    host::Reactions::Command refuse;
    refuse.accept = false;
    // The host is told to refuse this command, so the second call has to report false and not
    // merely that the command was sent.
    host::Reactions::Instance().OnCommand(TVN::FourCharCode("AAdk"), refuse);
    EXPECT_EQ(Eval("var r2 = kod.project.applySmartMix(); r2.bool"), "false");
    // The first result object is invalid after the second call has returned its own, so a script
    // has to read a result before it asks for the next.
    EXPECT_EQ(Eval("r.bool"), kInvalidObject);
    EXPECT_FALSE(host::SmartMixerShown());
    EXPECT_EQ(Eval("kod.project.openSmartMixer()"), "true");
    EXPECT_TRUE(host::SmartMixerShown());
}

TEST_F(SmartFeaturesTest, ArchiverCopiesTheProjectAndReportsItsSize)
{
    std::filesystem::path const folder = std::filesystem::path(::testing::TempDir()) / "vn-archive-test";
    // Removes what an interrupted run may have left, since old files would make the checks for
    // existence meaningless.
    std::filesystem::remove_all(folder);
    // Before anything has been archived the size is an empty string and not 0.
    EXPECT_EQ(Eval("kod.project.getArchivedProjectSize()"), "");
    std::string const script = "var a = kod.project.callProjectArchiver('" + folder.string()
        + "/sub/../archive', false); a.bool + ' ' + (kod.project.getArchivedProjectSize() > 0)";
    // The folder is given as sub/../archive. The file and the host's log below both show the path
    // with that detour resolved, so sub plays no part in the result.
    EXPECT_EQ(Eval(script), "true true");
    std::filesystem::path const written = folder / "archive" / "project.vnproj";
    // This has to be an assertion that stops the test, because file_size below throws when the
    // file is missing.
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(Eval("kod.project.getArchivedProjectSize()"), std::to_string(std::filesystem::file_size(written)));
    auto const calls = host::HostLog::Instance().EntriesOf("NQL::ProjectManager::DoProjectManager");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string> {(folder / "archive").string(), "copy"}));
    // The entry under this key is gone once the call has returned, so it cannot reach a later one.
    EXPECT_FALSE(RepositoryHolds(u"ProjectManagerDialogParams"));
    EXPECT_EQ(Eval("var b = kod.project.callProjectArchiver(''); b.bool + ' ' + b.string"),
        "false The archive folder is not valid.");
    // The doubled backslash lets the script's own parser make the zero character. The path is
    // refused as a whole; cutting it at the zero would have created the folder x, which the next
    // check rules out.
    EXPECT_EQ(Eval("kod.project.callProjectArchiver('" + folder.string() + "/x\\u0000y').bool"), "false");
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
    EXPECT_EQ(Eval("a.bool"), kInvalidObject);
    // A remainder of 0 shows that the size is a whole number without fixing its value.
    EXPECT_EQ(Eval("kod.project.sizeOnDisk() % 1"), "0");
    std::filesystem::remove_all(folder);
}

TEST_F(SmartFeaturesTest, ArchivedMediaEachGetTheirOwnCopyWhichTheArchivedProjectNames)
{
    namespace fs = std::filesystem;
    fs::path const root = fs::path(::testing::TempDir()) / "vn-archive-media";
    fs::remove_all(root);
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the next line reads or imports them.
    auto write = [](fs::path const& path, std::string const& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    auto read = [](fs::path const& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Both files have the same name but different contents, so a copy that overwrote the other or
    // was swapped with it would be noticed.
    write(root / "a" / "clip.mov", "first");
    write(root / "b" / "clip.mov", "the second one");
    ASSERT_EQ(Eval("kod.project.importFiles(['" + (root / "a" / "clip.mov").string() + "', '"
                  + (root / "b" / "clip.mov").string() + "'])"),
        "true");
    fs::path const archive = root / "archive";
    std::string const call = "kod.project.callProjectArchiver('" + archive.string() + "', true).bool";
    ASSERT_EQ(Eval(call), "true");
    EXPECT_EQ(read(archive / "clip.mov"), "first");
    // The second file of the same name gets the suffix -2 before its extension.
    EXPECT_EQ(read(archive / "clip-2.mov"), "the second one");
    std::string const project = read(archive / "project.vnproj");
    EXPECT_NE(project.find((archive / "clip-2.mov").string()), std::string::npos);
    // The archived project must name the copy and no longer the source, or it would depend on
    // files outside the archive.
    EXPECT_EQ(project.find((root / "b" / "clip.mov").string()), std::string::npos);
    // Measures the files at each call, because archiving again changes them: the first clip grows
    // from 5 to 14 bytes.
    auto const sizeOf = [&] {
        return fs::file_size(archive / "project.vnproj") + fs::file_size(archive / "clip.mov")
            + fs::file_size(archive / "clip-2.mov");
    };
    EXPECT_EQ(Eval("kod.project.getArchivedProjectSize()"), std::to_string(sizeOf()));

    // A changed source replaces its copy; the archived project reopens.
    write(root / "a" / "clip.mov", "first, changed");
    // Archiving into the same folder again reuses the names already there. The size that matches
    // afterwards still counts one project and two media files.
    ASSERT_EQ(Eval(call), "true");
    EXPECT_EQ(read(archive / "clip.mov"), "first, changed");
    EXPECT_EQ(Eval("kod.project.getArchivedProjectSize()"), std::to_string(sizeOf()));
    EXPECT_NO_THROW(host::SimulatedHost::OpenProjectFile((archive / "project.vnproj").string()));
    fs::remove_all(root);
}

TEST_F(SmartFeaturesTest, AnalysisTakesOnlyCataloguedMasterClips)
{
    EXPECT_EQ(Eval("var beach = kod.project.getBinAt(0).getItemAt(0); beach.name"), "Beach.mov");
    EXPECT_EQ(Eval("var r = kod.project.runAutoAnalyzer([beach, beach.clip, kod.project.sequence], "
                   "['Motion', '', 'motion']); r.bool"),
        "true");
    auto const runs = host::HostLog::Instance().EntriesOf("LT::ContentAnalysisDialogHeadless::Run");
    ASSERT_EQ(runs.size(), 1u);
    // Of the three entries in the list only beach.clip is a master clip; the project item and the
    // sequence are left out, so one media id remains.
    EXPECT_EQ(runs[0].args[1], "[1]");
    // The empty name and 'motion' are dropped, because filter names are compared with their case.
    EXPECT_EQ(runs[0].args[2], "[Motion]");
    EXPECT_EQ(Eval("beach.clip.isAnalyzedForFilter('Motion')"), "true");
    // Each of these lists leaves nothing to analyze, and the call then fails with a message
    // instead of running on an empty set.
    for (char const* clips : {"[]", "[beach]", "[kod.project.getBinAt(0).getItemAt(2).clip]"})
        EXPECT_EQ(
            Eval(std::string("var n = kod.project.runAutoAnalyzer(") + clips + ", ['Motion']); n.bool + n.string"),
            "falseNot Valid Arguments")
            << clips;
    EXPECT_EQ(Eval("kod.project.getTagsForFilter('Face Detection').join()"), "One Face,Two Faces,Group");
    // An unknown filter gives an empty list and no error; here the name differs only in case.
    EXPECT_EQ(Eval("kod.project.getTagsForFilter('face detection').length"), "0");
    EXPECT_EQ(Eval("kod.project.getEnabledAAFilters().join()"), "Face Detection,Motion");
    EXPECT_EQ(Eval("kod.project.isAARunning()"), "false");

    // With a catalogue, what the analyzer found in the media is kept there and reads as the
    // clip's tags, the same on every run.
    host::model::MediaCatalogue catalogue;
    catalogue.available = true;
    HostModel::Instance().SetCatalogue(catalogue);
    EXPECT_EQ(Eval("kod.project.runAutoAnalyzer([beach.clip], ['Face Detection']).bool"), "true");
    std::string const tags = Eval("beach.clip.getAATags().join()");
    EXPECT_FALSE(tags.empty());
    EXPECT_EQ(Eval("kod.project.runAutoAnalyzer([beach.clip], ['Face Detection']).bool && beach.clip.getAATags().join()"),
        tags);
    EXPECT_NE(host::model::ProjectFile::Format(State(), HostModel::Instance()).find("catalogue"), std::string::npos);

    // 0 is a catalogue id like any other; only the uncatalogued id is left out.
    HostModel::Instance().Adjust([](host::model::ProjectState& state) {
        // The ids are collected first, so the clips are not changed while the map is being walked.
        std::vector<EntryId> ids;
        for (auto const& entry : std::as_const(state).masterClips)
            ids.push_back(entry.first);
        for (EntryId id : ids) {
            auto& clip = state.masterClips.at(id);
            // Beach.mov gets the id 0 and the other clips the uncatalogued one, so the two calls
            // below differ only in that id.
            clip.mediaId = clip.name == u"Beach.mov" ? 0 : host::model::kUncataloguedMedia;
        }
    });
    EXPECT_EQ(Eval("kod.project.runAutoAnalyzer([beach.clip], ['Motion']).bool"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::ContentAnalysisDialogHeadless::Run").back().args[1], "[0]");
    EXPECT_EQ(Eval("var u = kod.project.runAutoAnalyzer([kod.project.getBinAt(0).getItemAt(1).clip], ['Motion']); "
                   "u.bool + u.string"),
        "falseNot Valid Arguments");
}

TEST_F(SmartFeaturesTest, TrackingAddsShowsSelectsAndDeletesObjects)
{
    EXPECT_EQ(
        Eval("var p = kod.project; var t = p.sequence.getVideoTrackAt(0).getItemAt(0); p.isObjectTracking()"), "false");
    EXPECT_EQ(Eval("var r = p.addTrackingObject(10, 20, 100, 80); r.bool + r.string"),
        "falseApplication is not in Object Tracking mode.");
    // Outside tracking mode the member refuses by itself, and no command reaches the host.
    EXPECT_EQ(Count("NQL::Handler::Command"), 0u);
    // Tracking with nothing selected: no base to count frames from.
    EXPECT_EQ(Eval("p.startAutoObjectTracking().bool && p.isObjectTracking()"), "true");
    EXPECT_EQ(
        Eval("var r = p.addTrackingObject(10, 20, 100, 80); r.bool + r.string"), "falseError: No clip is selected.");
    // A refused call must not leave its rectangle in the repository, where a later command could
    // find it.
    EXPECT_FALSE(RepositoryHolds(u"TrackingObject"));
    EXPECT_EQ(Eval("t.selectObject(1, 2, 3).string"), "Error: TrackItem is not Selected.");

    EXPECT_EQ(Eval("p.stopObjectTracking(); t.select(); p.startAutoObjectTracking().bool"), "true");
    // A rectangle outside the sequence's 1920 x 1080 frame is refused before the host sees it.
    for (char const* rect : {"-1, 0, 10, 10", "0, -1, 10, 10", "1900, 0, 21, 10", "0, 1000, 10, 81", "0, 0, -1, 5"})
        EXPECT_EQ(Eval(std::string("var r = p.addTrackingObject(") + rect + "); r.bool + r.string"),
            "falseError: The rectangle lies outside the frame.")
            << rect;
    // No refused rectangle left an object behind, though two of them miss by a single pixel: 1900
    // + 21 is 1921 against a width of 1920, and 1000 + 81 is 1081 against a height of 1080.
    EXPECT_EQ(Eval("t.numMotionTrackObjects"), "0");
    EXPECT_EQ(Eval("p.addTrackingObject(480, 270, 960, 540, 3).bool && t.numMotionTrackObjects"), "1");
    EXPECT_EQ(Eval("t.getObjectData(3).join()"), "960,540");
    EXPECT_EQ(Eval("t.getObjectData(0).length"), "0");  // before the frame it was marked at
    // The text gives the object's index and its first and last frame: object 0, from frame 3,
    // where it was marked, to 149, the last of the clip.
    EXPECT_EQ(Eval("t.getObjectFrameMap()[0]"), "0:3-149");
    // The point lies inside the rectangle marked at frame 3, which spans 480 to 1440 across and
    // 270 to 810 down, so object 0 is picked.
    EXPECT_EQ(Eval("var s = t.selectObject(960, 540, 3); s.bool + s.string"), "true");
    EXPECT_EQ(host::ObjectTracker::SelectedObject(), 0);
    EXPECT_EQ(Eval("t.showAllObjects().bool"), "true");
    EXPECT_TRUE(host::ObjectTracker::ShowsAllObjects());
    EXPECT_EQ(Eval("t.deleteObject().bool && t.numMotionTrackObjects"), "0");
    EXPECT_EQ(Eval("s.bool"), kInvalidObject);
    EXPECT_FALSE(RepositoryHolds(u"DeleteObjectMenuIndex"));
    EXPECT_FALSE(RepositoryHolds(u"AutoObjectTrackMode"));
    EXPECT_EQ(Eval("p.startManualObjectTracking().string"), "Application is not in Manual Object Tracking mode.");
    // Nothing more to delete or to attach to: the host did nothing, so the members fail.
    EXPECT_EQ(Eval("t.deleteObject().bool"), "false");
    EXPECT_EQ(Eval("p.attachClipArtToObject('Star', 5, 1, 1).bool"), "false");
    // An object too small to follow is kept at its frame and handed to manual tracking, which
    // then follows it to the clip's end.
    EXPECT_EQ(Eval("p.addTrackingObject(1, 1, 5, 5, 10).bool + ' ' + p.isManualObjectTracking()"), "true true");
    EXPECT_EQ(Eval("t.getObjectFrameMap()[0]"), "0:10-10");
    // While the host waits for manual tracking, new objects cannot be added.
    EXPECT_EQ(Eval("p.addTrackingObject(1, 1, 5, 5).string"), "Application is not in Object Tracking mode.");
    EXPECT_EQ(Eval("p.startManualObjectTracking().bool"), "true");
    // Manual tracking carries the object from frame 10 to 149 and then ends its own mode, which is
    // why starting it a second time fails.
    EXPECT_EQ(Eval("t.getObjectFrameMap()[0] + ' ' + p.isManualObjectTracking()"), "0:10-149 false");
    EXPECT_EQ(Eval("p.startManualObjectTracking().bool"), "false");
    host::ObjectTracker::CloseMonitor();
    // With the monitor closed the command fails without a message, so a script has to look at bool
    // and not only at string.
    EXPECT_EQ(Eval("var d = t.deleteObject(); d.bool + d.string"), "false");
    EXPECT_EQ(Eval("p.stopObjectTracking() + ' ' + p.isObjectTracking()"), "true false");
    EXPECT_EQ(Eval("t.showAllObjects().string"), "Error: Application is not in Object Tracking mode.");
}

TEST_F(SmartFeaturesTest, ItemsAttachToTheTrackedObject)
{
    // The selection has to come before tracking starts, and the object is marked at frame 0, so
    // that the frames used below fall in its range.
    EXPECT_EQ(Eval("var p = kod.project; var t = p.sequence.getVideoTrackAt(0).getItemAt(0); t.select(); "
                   "p.startAutoObjectTracking(); p.addTrackingObject(480, 270, 960, 540, 0).bool"),
        "true");
    EntryId const clip = FirstClip();
    struct Case {
        char const* script;
        char const* result;
        std::size_t attached;  // attachments of the tracked object afterwards
    };
    // The cases build on one another: the same object collects the attachments, so a success
    // raises the count by one and a refusal repeats the previous count. Classic is found as a
    // title template but not as clip art, since each member looks among its own kind.
    Case const cases[] = {
        {"p.attachTitleTemplateToObject('Classic', 10, 5, 6)", "true", 1},
        {"p.attachTitleTemplateToObject('No such', 11, 5, 6)", "falseError: Specified Title Template not found in KOD.",
            1},
        {"p.attachClipArtToObject('Star', 12, 7, 8)", "true", 2},
        {"p.attachClipArtToObject('Classic', 13, 7, 8)", "falseError: Specified Clip Art not found in KOD.", 2},
        {"p.attachProjectItemToObject(p.getBinAt(0).getItemAt(1), 14, 1, 2)", "true", 3},
        {"p.attachProjectItemToObject(p.getBinAt(0), 15, 1, 2)", "falseError: Passed argument not a valid clip object.",
            3},
        // A frame past the timeline's end (-1 reaches the member as 4294967295) is refused at once.
        {"p.attachClipArtToObject('Star', -1, 7, 8)", "falseError: The frame is out of range.", 3},
        {"p.attachTitleTemplateToObject('Classic', 100000, 5, 6)", "falseError: The frame is out of range.", 3},
        {"p.attachProjectItemToObject(p.getBinAt(0).getItemAt(1), -1, 1, 2)", "falseError: The frame is out of range.",
            3},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Eval(std::string("var a = ") + c.script + "; a.bool + a.string"), c.result) << c.script;
        EXPECT_EQ(Item(clip).trackedObjects.at(0).attachments.size(), c.attached) << c.script;
    }
    // The playhead moved to the last frame asked for, also for the refused item, and stays there
    // for a frame that is refused.
    host::model::Sequence const& sequence = State().sequences.at(State().project.activeSequence);
    EXPECT_EQ(sequence.playerPosition, 15 * sequence.videoFrameDuration);
    // The title came first, so index 1 is the Star attached at frame 12 with the position 7, 8.
    host::model::TrackedAttachment const& art = Item(clip).trackedObjects.at(0).attachments.at(1);
    EXPECT_EQ(art.frame, 12u);
    EXPECT_EQ(art.x, 7u);
    EXPECT_EQ(art.y, 8u);
    // The panels' picks that were attached are in the root bin; nothing else was added.
    std::vector<kelcore::UTF16String> names;
    for (EntryId id : State().projectItems.at(State().project.rootBin).children)
        names.push_back(State().projectItems.at(id).name);
    // The comparison below steps two back from the end, which is valid only with at least two
    // names.
    ASSERT_GE(names.size(), 2u);
    // The names stand in the order they were attached. The refused 'No such' is absent, and the
    // project item attached at frame 14 adds no entry because it was already in the project.
    EXPECT_EQ(std::vector<kelcore::UTF16String>(names.end() - 2, names.end()),
        (std::vector<kelcore::UTF16String> {u"Classic", u"Star"}));
    // Both the clips and the project's own list of them are counted, so that a refused attachment
    // which had already created the clip for 'Arrow' would be noticed in either place.
    std::size_t const clips = State().masterClips.size();
    std::size_t const listed = State().project.masterClips.size();
    EXPECT_EQ(Eval("p.stopObjectTracking(); p.attachClipArtToObject('Arrow', 1, 1, 1).bool"), "false");
    EXPECT_EQ(State().masterClips.size(), clips);
    EXPECT_EQ(State().project.masterClips.size(), listed);
}

}  // namespace
}  // namespace objectmodeltest
