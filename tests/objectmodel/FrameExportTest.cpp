// Scripts that save frames of the timeline as image files: one frame, and a numbered series.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TimelineProjectFixture.h"
#include "XmlOutline.h"

namespace objectmodeltest {
namespace {

using Names = std::vector<std::string>;

// The timeline fixture: "Edit" is 4 s long at 25 frames per second, so 100 frames.
class FrameExportTest : public TimelineProjectTest {
protected:
    // Length of one frame in the host's time units, used to turn frame numbers into player
    // positions.
    static constexpr std::int64_t kFrame = kSecond / 25;

    void SetUp() override
    {
        TimelineProjectTest::SetUp();
        mFolder = NewTestFolder();
        // With an empty folder name the paths built below would start at the root of the file
        // system, as in "/still". A fatal failure here keeps the test body from running.
        ASSERT_FALSE(mFolder.empty());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        TimelineProjectTest::TearDown();
    }

    // Sorted because a directory is iterated in no particular order. The order is that of text,
    // not of frame numbers. A folder that doesn't exist gives an empty list instead of an
    // exception.
    static Names FilesIn(std::string const& folder)
    {
        Names names;
        if (std::filesystem::is_directory(folder))
            for (auto const& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A missing file or one shorter than two bytes fails the read and counts as no bitmap.
    static bool IsBitmap(std::string const& path)
    {
        std::ifstream file(path, std::ios::binary);
        char magic[2] = {};
        return file.read(magic, 2) && magic[0] == 'B' && magic[1] == 'M';
    }
    // Switches the active sequence in the host's model and not through a script, so the script's s
    // doesn't learn of it until one of its members is called.
    static void ShowOther()
    {
        HostModel::Instance().Adjust(
            [](host::model::ProjectState& state) { state.project.activeSequence = state.project.sequences.at(1); });
    }
    // Takes the position of a sequence in the project's list, which is first turned into its id;
    // at() throws for one that isn't there.
    static std::int64_t PlayerOf(std::size_t sequence)
    {
        return State().sequences.at(State().project.sequences.at(sequence)).playerPosition;
    }

    std::string mFolder;
};

TEST_F(FrameExportTest, AFreezeFrameIsSavedAtTheTimeAsABitmap)
{
    std::string const path = mFolder + "/still";
    EXPECT_EQ(Eval("s.exportFreezeFrame('" + path + "')"), "true");
    // The script names the file without an extension, and the export adds ".bmp".
    EXPECT_TRUE(IsBitmap(path + ".bmp"));
    EXPECT_EQ(PlayerOf(0), 0);
    EXPECT_EQ(Eval("s.exportFreezeFrame('" + path + "', 1.5)"), "true");
    EXPECT_EQ(PlayerOf(0), 3 * kSecond / 2);
    // The second export had the same path, so it replaced the first picture and one file remains.
    EXPECT_EQ(FilesIn(mFolder), (Names {"still.bmp"}));
}

TEST_F(FrameExportTest, AFreezeFrameWithABadTimeOrPathSavesNothingButStillRebinds)
{
    // Puts the player at 2 s first, so that a refused export which moved it would be noticed
    // below.
    ASSERT_EQ(Eval("s.setCTI(2)"), "true");
    ShowOther();
    host::HostLog::Instance().Clear();
    Names const calls = {"s.exportFreezeFrame('" + mFolder + "/a', -1)",
        "s.exportFreezeFrame('" + mFolder + "/a', NaN)", "s.exportFreezeFrame('a', 1)", "s.exportFreezeFrame('', 1)"};
    for (std::string const& call : calls)
        EXPECT_EQ(Eval(call), "false") << call;
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("NQL::ExportFrame").empty());
    // The first sequence's player stayed where it was, although the calls did move s on to the
    // active sequence, as its name shows next.
    EXPECT_EQ(PlayerOf(0), 2 * kSecond);
    EXPECT_EQ(Eval("s.name"), "Other");
    // A file the host cannot write is the host's report of a failure.
    EXPECT_EQ(Eval("s.exportFreezeFrame('" + mFolder + "/missing/a', 0)"), "false");
    // Unlike a series, a freeze frame doesn't make the folder that its path lacks.
    EXPECT_TRUE(FilesIn(mFolder).empty());
}

TEST_F(FrameExportTest, ASeriesSavesEveryNthFrameIntoTheFolderItMakes)
{
    // Neither "shots" nor "series" exists yet, so both levels have to be made.
    std::string const folder = mFolder + "/shots/series";
    ASSERT_EQ(Eval("s.generateFrameImages('" + folder + "/take', 30)"), "true");
    // With 100 frames and a step of 30 the series is 0, 30, 60 and 90, since 120 is past the end.
    // The names are the prefix, two underscores and the frame number.
    Names const expected = {"take__0.bmp", "take__30.bmp", "take__60.bmp", "take__90.bmp"};
    EXPECT_EQ(FilesIn(folder), expected);
    EXPECT_TRUE(IsBitmap(folder + "/take__90.bmp"));
    // The player is left at the last saved frame, which is 90 / 25 = 3.6 s.
    EXPECT_EQ(PlayerOf(0), 90 * kFrame);

    // The default step is 10; frame 7 of step 7 is written without leading zeros.
    ASSERT_EQ(Eval("s.generateFrameImages('" + mFolder + "/ten')"), "true");
    // The log still holds the four exports of the first series; the default step adds ten more,
    // frames 0 to 90.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("NQL::ExportFrame").size(), 4u + 10u);
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/ten__90.bmp"));
    ASSERT_EQ(Eval("s.generateFrameImages('" + mFolder + "/seven', 7)"), "true");
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/seven__7.bmp"));
    // 98 = 14 * 7 is the last multiple below 100.
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/seven__98.bmp"));

    // A step beyond the counter's range saves frame 0 once and ends.
    ASSERT_EQ(Eval("s.generateFrameImages('" + mFolder + "/big', 4294967295)"), "true");
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/big__0.bmp"));
}

TEST_F(FrameExportTest, ASequenceShorterThanAFrameSavesNothingButGetsItsFolder)
{
    ShowOther();
    std::string const folder = mFolder + "/empty";
    EXPECT_EQ(Eval("s.generateFrameImages('" + folder + "/x', 1)"), "true");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Having no frame to save counts as success, and the folder is made before that is known.
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST_F(FrameExportTest, ASeriesWithBadArgumentsSavesNothingAndMakesNoFolder)
{
    struct Case {
        char const* name;
        std::string call;
    };
    Case const cases[] = {
        {"step 0", "s.generateFrameImages('" + mFolder + "/new/a', 0)"},
        {"empty prefix", "s.generateFrameImages('', 10)"},
        {"relative prefix", "s.generateFrameImages('new/a', 10)"},
        // No folder is made through "..": the frames then have nowhere to go.
        {"prefix with ..", "s.generateFrameImages('" + mFolder + "/new/../b/a', 10)"},
        {"prefix with a NUL", "s.generateFrameImages('" + mFolder + "/a\\u0000b', 10)"},
        {"frame path with a NUL", "s.exportFreezeFrame('" + mFolder + "/a\\u0000b.jpg', 0)"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(c.call), "false") << c.name;
    EXPECT_TRUE(FilesIn(mFolder).empty());

    // A frame duration of 0 allows neither a frame count nor a time for a frame, so the series has
    // to be refused before it is worked out.
    AdjustEdited([](host::model::Sequence& sequence) { sequence.videoFrameDuration = 0; });
    EXPECT_EQ(Eval("s.generateFrameImages('" + mFolder + "/a', 10)"), "false");
    EXPECT_TRUE(FilesIn(mFolder).empty());
}

// Every member that writes takes an absolute path that names a file (or, for the archive, an
// absolute folder): a folder or a relative path is refused before the host writes anything.
TEST_F(FrameExportTest, PathsThatNameAFolderOrAreRelativeAreRefused)
{
    std::filesystem::create_directory(mFolder + "/dir");
    std::filesystem::path const before = std::filesystem::current_path();
    // Makes the test folder the current one, so a relative path that got through would leave its
    // file where FilesIn looks for it.
    std::filesystem::current_path(mFolder);
    std::string const calls[] = {
        "s.exportFreezeFrame('" + mFolder + "/dir/')",
        "s.exportFreezeFrame('/')",
        "s.exportFreezeFrame('" + mFolder + "/dir/.')",
        "s.exportFreezeFrame('" + mFolder + "/dir/..', 1)",
        "s.generateFrameImages('" + mFolder + "/dir/', 50)",
        "s.exportFromPreset('Still', '" + mFolder + "/dir/')",
        "s.exportFromPreset('Still', 'relative')",
        "kod.project.callProjectArchiver('rel', false).bool",
    };
    for (std::string const& call : calls) {
        // Cleared for each call, so that an entry found below belongs to the call named in the
        // message.
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval(call), "false") << call;
        EXPECT_TRUE(host::HostLog::Instance().EntriesOf("NQL::ExportFrame").empty()) << call;
        EXPECT_TRUE(host::HostLog::Instance().EntriesOf("NQL::ProjectManager::DoProjectManager").empty()) << call;
    }
    // Must be reached before TearDown removes the folder, which is why the loop uses EXPECT and
    // not ASSERT.
    std::filesystem::current_path(before);
    EXPECT_EQ(FilesIn(mFolder), (Names {"dir"}));
    EXPECT_TRUE(FilesIn(mFolder + "/dir").empty());
    // The archiver answers with an object: bool holds the outcome, string the reason to show.
    EXPECT_EQ(Eval("kod.project.callProjectArchiver('rel', false).string"), "The archive folder is not valid.");
}

// A clip moved 417 days out makes a sequence of about 9e8 frames: a series of every frame is
// refused before anything is written, one of a few frames of it is not.
TEST_F(FrameExportTest, ASeriesOfTooManyImagesIsRefusedBeforeAnythingIsWritten)
{
    ASSERT_EQ(Eval("var c = s.getVideoTrackAt(0).getItemAt(1); [c.select(), c.moveInTrack(36000000)].join()"),
        "true,true");
    host::HostLog::Instance().Clear();
    std::string const folder = mFolder + "/far";
    // 36000000 s at 25 frames per second are 9e8 frames, so these steps ask for about 9e8, 9e7 and
    // 9e5 images, and even the last is too many.
    for (char const* step : {"1", "10", "1000"})
        EXPECT_EQ(Eval("s.generateFrameImages('" + folder + "/x', " + step + ")"), "false") << step;
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("NQL::ExportFrame").empty());
    // The refusal comes before the folder is made, in contrast to a series that merely has no
    // frames.
    EXPECT_FALSE(std::filesystem::exists(folder));

    // It is the number of images that is limited, not the length of the sequence: this step gives
    // five, and the next frame, 1000000000, would lie past the end.
    ASSERT_EQ(Eval("s.generateFrameImages('" + folder + "/y', 200000000)"), "true");
    EXPECT_EQ(FilesIn(folder), (Names {"y__0.bmp", "y__200000000.bmp", "y__400000000.bmp", "y__600000000.bmp",
                                   "y__800000000.bmp"}));
}

// A script asked to stop (here by its time limit) ends between two frames of a long series,
// with the engine's error, instead of saving every frame first.
TEST_F(FrameExportTest, ASeriesEndsBetweenFramesWhenTheScriptIsStopped)
{
    // 50 000 frames at 25 per second.
    ASSERT_EQ(Eval("var c = s.getVideoTrackAt(0).getItemAt(1); [c.select(), c.moveInTrack(1996)].join()"),
        "true,true");
    // The 4 s sequence has grown by 1996 s, and 2000 s * 25 are the 50 000 frames that a step of 1
    // would save.
    std::string const script = "s.generateFrameImages('" + mFolder + "/long', 1)";
    VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
    ASSERT_NE(engine, nullptr);
    VlCore::Variant result;
    auto const started = std::chrono::steady_clock::now();
    // Goes straight to the engine instead of through Eval, because this evaluation needs a time
    // limit of its own and the test wants the return code.
    int const code = engine->evaluate(VlCore::String(script), &result, VlScript::kEvalResult, VlCore::String(), 1, 200);
    auto const took = std::chrono::steady_clock::now() - started;
    std::string const error = engine->getLastError().getText().encode();
    // The text was copied out first; clearing the error keeps it from being taken for one of a
    // later evaluation.
    engine->clearError();
    EXPECT_EQ(error, "Execution stopped");
    EXPECT_NE(code, 0);
    // A generous bound for slow machines. What matters is that the script ended early, which the
    // file count shows: at least one frame was saved, but not all of them.
    EXPECT_LT(took, std::chrono::seconds(10));
    std::size_t const saved = FilesIn(mFolder).size();
    EXPECT_GT(saved, 0u);
    EXPECT_LT(saved, 50000u);
}

// However tall or wide the sequence's frame, the saved picture is small.
TEST_F(FrameExportTest, AFreezeFrameOfAnExtremeFrameSizeIsASmallBitmap)
{
    // The largest 32-bit value: scaling it by 64 in 32-bit arithmetic would wrap around, so these
    // sizes show that the calculation is wide enough.
    constexpr std::uint32_t kMost = 4294967295u;
    struct Case {
        std::uint32_t frameWidth;
        std::uint32_t frameHeight;
        std::uint32_t width;
        std::uint32_t height;
    };
    // The longer side is brought down to 64 and the other in proportion, but never below 1. For
    // 1920 x 1080 that is 1080 * 64 / 1920 = 36, while 32 x 48 already fits and stays as it is.
    Case const cases[] = {
        {1, kMost, 1, 64},
        {kMost, 1, 64, 1},
        {kMost, kMost, 64, 64},
        {1920, 1080, 64, 36},
        {32, 48, 32, 48},
    };
    for (Case const& c : cases) {
        std::string const size = std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight);
        AdjustEdited([&c](host::model::Sequence& sequence) {
            sequence.settings.frameWidth = c.frameWidth;
            sequence.settings.frameHeight = c.frameHeight;
        });
        std::string const path = mFolder + "/still";
        ASSERT_EQ(Eval("s.exportFreezeFrame('" + path + "')"), "true") << size;
        std::ifstream file(path + ".bmp", std::ios::binary);
        std::string const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The last field read below takes up bytes 22 to 25, so fewer than 26 bytes would mean
        // reading past the end.
        ASSERT_GE(bytes.size(), 26u) << size;
        // Reads a 32-bit number stored lowest byte first, as bitmaps keep them: the bytes 64, 0,
        // 0, 0 give 64. The cast to unsigned char keeps bytes above 127 from turning negative
        // where char is signed.
        auto const field = [&bytes](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value |= std::uint32_t {static_cast<unsigned char>(bytes[at + i])} << (8 * i);
            return value;
        };
        // In a bitmap's headers the width is at offset 18, the height at 22 and the file size at
        // 2. Comparing the stored size with the bytes read shows that the file was written
        // completely.
        EXPECT_EQ(field(18), c.width) << size;
        EXPECT_EQ(field(22), c.height) << size;
        EXPECT_EQ(field(2), bytes.size()) << size;
    }
}

}  // namespace
}  // namespace objectmodeltest
