// Scripts that write the smart-data file of a clip and the smart-mix file of a sequence, read
// back with an XML parser.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "XmlOutline.h"
#include "mk/IXMLFileWriter.h"

namespace objectmodeltest {
namespace {

using Lines = std::vector<std::string>;

// Ticks in one second. The model keeps section times in ticks and the smart-data file repeats them
// unconverted, so a start of 5 * kSecond is written as 1270080000000.
constexpr std::int64_t kSecond = 254016000000;

// The mix fixture: V1 with one clip of 0-5 s; A1 with A (a "Gain" and then a "Volume" component,
// keyframes at 1 s and 2.5 s), B (a static volume) and D (its component is "volume"); A2 with C
// (keyframes at 1/30 s and 1 s); A3 with a keyframed clip. `s` is the sequence, `clip` V1's clip.
class DataDumpTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        host::SimulatedHost::OpenProjectText(FixtureText("mix.json"));
        ASSERT_EQ(Eval("var s = kod.project.sequence; var clip = s.getVideoTrackAt(0).getItemAt(0); s.name"), "Mix");
        // Each test gets a folder of its own, so a check of its contents sees just what that test
        // and its dumps put there.
        mFolder = NewTestFolder();
        ASSERT_FALSE(mFolder.empty());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        RootTest::TearDown();
    }

    static host::model::ProjectState const& State() { return *HostModel::Instance().Project(); }
    static EntryId VideoClip()
    {
        host::model::Sequence const& sequence = State().sequences.at(State().project.activeSequence);
        return State().tracks.at(sequence.videoTracks.at(0)).items.at(0);
    }
    // Applies a change to V1's clip through the model's Adjust. The id is taken from the current
    // project first, and the item is then looked up by that id in the state Adjust hands over,
    // because that is the state to be changed.
    template <class Change>
    static void AdjustClip(Change change)
    {
        EntryId const clip = VideoClip();
        HostModel::Instance().Adjust([&](host::model::ProjectState& state) { change(state.items.at(clip)); });
    }
    // The sections are stored out of time order, at 5 s, 0 s and 2 s, so a dump in storage order
    // would fail the comparison. The first one also carries markup and a control character in its
    // reason, to exercise the escaping.
    static void AddSections()
    {
        AdjustClip([](host::model::TrackItem& item) {
            item.smartTrimValid = true;
            item.smartTrimSections = {{201, 5 * kSecond, 6 * kSecond, u"dark", u"Too <dark> & \x01", true, false},
                {202, 0, kSecond, u"shake", u"Shaky", false, false},
                {203, 2 * kSecond, 3 * kSecond, u"blur", u"Blurred", false, false}};
        });
    }
    // The four numbers are exact in binary floating point, so their decimal text is exact too. The
    // key 3 comes back as Frame[3] in the outline.
    static void AddTracking()
    {
        AdjustClip([](host::model::TrackItem& item) {
            host::model::TrackedObject object;
            object.frames[3] = {0.25f, 0.5f, 0.125f, 1.0f};
            item.trackedObjects = {object};
        });
    }
    // Preference 2 makes a track a background track. A failed assertion returns from this helper
    // alone, and the calling test goes on.
    static void SetBackground(std::initializer_list<int> tracks)
    {
        for (int track : tracks)
            ASSERT_EQ(Eval("s.getAudioTrackAt(" + std::to_string(track) + ").setSmartMixPreference(2)"), "true");
    }
    std::string File(char const* name) const { return mFolder + "/" + name; }
    // The script call with the path as a string argument.
    static std::string Call(std::string const& call, std::string const& path) { return call + "('" + path + "')"; }

    std::string mFolder;
};

TEST_F(DataDumpTest, SmartDataHoldsTheSectionsInTimeOrderAndTheTrackingData)
{
    AddSections();
    AddTracking();
    std::string const path = File("smart.xml");
    ASSERT_EQ(Eval(Call("clip.dumpSmartDataToFile", path)), "true");
    std::string const section = "Document/SmartData{1}/SmartTrimData/STSections/STSection";
    // A section's start appears twice, as First and as Start, and the stored ids 201 to 203 do not
    // appear at all. The section stored first comes last, since it starts at 5 s.
    Lines const expected = {
        section + "[0]/First(7)=0",
        section + "[0]/Second/Start(7)=0",
        section + "[0]/Second/End(7)=254016000000",
        section + "[0]/Second/ReasonCode(11)=shake",
        section + "[0]/Second/Reason(11)=Shaky",
        section + "[0]/Second/Selected(12)=false",
        section + "[1]/First(7)=508032000000",
        section + "[1]/Second/Start(7)=508032000000",
        section + "[1]/Second/End(7)=762048000000",
        section + "[1]/Second/ReasonCode(11)=blur",
        section + "[1]/Second/Reason(11)=Blurred",
        section + "[1]/Second/Selected(12)=false",
        section + "[2]/First(7)=1270080000000",
        section + "[2]/Second/Start(7)=1270080000000",
        section + "[2]/Second/End(7)=1524096000000",
        section + "[2]/Second/ReasonCode(11)=dark",
        // Markup is escaped and a character XML cannot hold is replaced.
        section + "[2]/Second/Reason(11)=Too <dark> & \xEF\xBF\xBD",
        section + "[2]/Second/Selected(12)=true",
        "Document/SmartData{1}/ObjectTrackData/TrackedObject[0]/Frame[3]/X(9)=0.25",
        "Document/SmartData{1}/ObjectTrackData/TrackedObject[0]/Frame[3]/Y(9)=0.5",
        "Document/SmartData{1}/ObjectTrackData/TrackedObject[0]/Frame[3]/Width(9)=0.125",
        "Document/SmartData{1}/ObjectTrackData/TrackedObject[0]/Frame[3]/Height(9)=1",
    };
    EXPECT_EQ(XmlOutline(path), expected);
}

TEST_F(DataDumpTest, SmartDataIsWrittenOnlyWhenTheClipHasSectionsOrTracking)
{
    std::string const path = File("smart.xml");
    EXPECT_EQ(Eval(Call("clip.dumpSmartDataToFile", path)), "false");
    EXPECT_FALSE(std::filesystem::exists(path));

    AddTracking();
    ASSERT_EQ(Eval(Call("clip.dumpSmartDataToFile", path)), "true");
    Lines const outline = XmlOutline(path);
    // One tracked frame gives four lines, X, Y, Width and Height. A clip without sections adds no
    // lines for them.
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline.front(), "Document/SmartData{1}/ObjectTrackData/TrackedObject[0]/Frame[3]/X(9)=0.25");

    // The same path is written again, so the new dump has to replace the old one: three sections
    // of six lines make 18, with none of the four tracking lines left over.
    AdjustClip([](host::model::TrackItem& item) { item.trackedObjects.clear(); });
    AddSections();
    ASSERT_EQ(Eval(Call("clip.dumpSmartDataToFile", path)), "true");
    EXPECT_EQ(XmlOutline(path).size(), 18u);
}

TEST_F(DataDumpTest, SmartMixNumbersTheKeyframedVolumeClipsOfBackgroundTracksAcrossTracks)
{
    std::string const path = File("mix.xml");
    // Foreground, disabled and unknown tracks take no part.
    ASSERT_EQ(
        Eval("s.getAudioTrackAt(0).setSmartMixPreference(1); s.getAudioTrackAt(1).setSmartMixPreference(3)"), "true");
    EXPECT_EQ(Eval(Call("s.dumpSmartMixDataToFile", path)), "false");
    EXPECT_FALSE(std::filesystem::exists(path));

    // A3 has a keyframed clip as well, but its preference is not set in this test, so the list is
    // expected to end at the second item.
    SetBackground({0, 1});
    ASSERT_EQ(Eval(Call("s.dumpSmartMixDataToFile", path)), "true");
    // B has no keyframes and D no "Volume" component: neither takes a number. C's first
    // keyframe is read at its own tick, not at the tick its single-precision seconds give.
    std::string const items = "Document/SmartMixData/AudioTrackItemsList/TrackItem";
    // The numbering runs on across tracks: A on A1 is item 1 and C on A2 is item 2. C's first
    // keyframe, at 1/30 s, lies at tick 8467200000, while the printed 0.0333333350718 s would land
    // about 442 ticks later.
    Lines const expected = {
        items + "[1]/KeyFramesList/KeyFrame[1]/Time(9)=1",
        items + "[1]/KeyFramesList/KeyFrame[1]/Value(11)=-3",
        items + "[1]/KeyFramesList/KeyFrame[2]/Time(9)=2.5",
        items + "[1]/KeyFramesList/KeyFrame[2]/Value(11)=6",
        items + "[2]/KeyFramesList/KeyFrame[1]/Time(9)=0.0333333350718",
        items + "[2]/KeyFramesList/KeyFrame[1]/Value(11)=5",
        items + "[2]/KeyFramesList/KeyFrame[2]/Time(9)=1",
        items + "[2]/KeyFramesList/KeyFrame[2]/Value(11)=10000",
    };
    EXPECT_EQ(XmlOutline(path), expected);
}

TEST_F(DataDumpTest, AVolumeComponentWithoutClipVolumeFailsTheWholeSmartMixDump)
{
    SetBackground({0});
    HostModel::Instance().Adjust([](host::model::ProjectState& state) {
        // The match is B's static volume, as A's has keyframes and D's name is in lower case. B
        // adds nothing to the file even when intact, yet its renamed parameter must stop the dump,
        // although A on the same track is complete.
        for (auto& [id, component] : state.components)
            if (component.displayName == u"Volume" && component.params.at(0).keyframes.empty())
                component.params.at(0).name = u"Level";
    });
    std::string const path = File("mix.xml");
    EXPECT_EQ(Eval(Call("s.dumpSmartMixDataToFile", path)), kBadArguments);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DataDumpTest, WithoutAnXmlWriterBothDumpsFail)
{
    // Both dumps are given something to write, so the error comes from the missing writer and not
    // from a lack of data, which is answered with false.
    AddSections();
    SetBackground({0});
    MK::UnregisterXMLFileWriter();
    EXPECT_EQ(Eval(Call("clip.dumpSmartDataToFile", File("smart.xml"))), kBadArguments);
    EXPECT_EQ(Eval(Call("s.dumpSmartMixDataToFile", File("mix.xml"))), kBadArguments);
    EXPECT_TRUE(std::filesystem::is_empty(mFolder));
}

TEST_F(DataDumpTest, PathsTheDumpsCannotWriteGiveFalseAndLeaveTheTargetAsItWas)
{
    AddSections();
    SetBackground({0});
    std::string const folder = File("sub");
    std::filesystem::create_directory(folder);
    std::string const fifo = File("fifo");
    // Opening a FIFO for writing normally blocks until a reader appears, so a dump that simply
    // opened this path would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        char const* name;
        std::string argument;  // a script expression
    };
    Case const cases[] = {
        {"empty", "''"},
        {"relative", "'smart.xml'"},
        {"a folder", "'" + folder + "'"},
        {"a FIFO", "'" + fifo + "'"},
        {"in a missing folder", "'" + File("missing/smart.xml") + "'"},
        // Cut at the NUL, the path would name another file of the folder.
        {"with a NUL", "'" + File("smart") + "\\u0000.xml'"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Eval("clip.dumpSmartDataToFile(" + c.argument + ")"), "false") << c.name;
        EXPECT_EQ(Eval("s.dumpSmartMixDataToFile(" + c.argument + ")"), "false") << c.name;
    }
    EXPECT_EQ(Eval("s.dumpSmartMixDataToFile()"), "false");  // the default path is empty
    // Only the two entries made by the test may remain, which also rules out leftover temporary
    // files. The names are sorted because directory iteration has no fixed order.
    Lines names;
    for (auto const& entry : std::filesystem::directory_iterator(mFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines {"fifo", "sub"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace objectmodeltest
