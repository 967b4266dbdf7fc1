// Scripts that save frames of the timeline as image files: one frame, and a numbered series.
#include <algorithm>
#include <filesystem>
#include <fstream>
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
    static constexpr std::int64_t kFrame = kSecond / 25;

    void SetUp() override
    {
        TimelineProjectTest::SetUp();
        mFolder = NewTestFolder();
        ASSERT_FALSE(mFolder.empty());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        TimelineProjectTest::TearDown();
    }

    static Names FilesIn(std::string const& folder)
    {
        Names names;
        if (std::filesystem::is_directory(folder))
            for (auto const& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool IsBitmap(std::string const& path)
    {
        std::ifstream file(path, std::ios::binary);
        char magic[2] = {};
        return file.read(magic, 2) && magic[0] == 'B' && magic[1] == 'M';
    }
    static void ShowOther()
    {
        HostModel::Instance().Adjust(
            [](host::model::ProjectState& state) { state.project.activeSequence = state.project.sequences.at(1); });
    }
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
    EXPECT_TRUE(IsBitmap(path + ".bmp"));
    EXPECT_EQ(PlayerOf(0), 0);
    EXPECT_EQ(Eval("s.exportFreezeFrame('" + path + "', 1.5)"), "true");
    EXPECT_EQ(PlayerOf(0), 3 * kSecond / 2);
    EXPECT_EQ(FilesIn(mFolder), (Names {"still.bmp"}));
}

TEST_F(FrameExportTest, AFreezeFrameWithABadTimeOrPathSavesNothingButStillRebinds)
{
    ASSERT_EQ(Eval("s.setCTI(2)"), "true");
    ShowOther();
    host::HostLog::Instance().Clear();
    Names const calls = {"s.exportFreezeFrame('" + mFolder + "/a', -1)",
        "s.exportFreezeFrame('" + mFolder + "/a', NaN)", "s.exportFreezeFrame('a', 1)", "s.exportFreezeFrame('', 1)"};
    for (std::string const& call : calls)
        EXPECT_EQ(Eval(call), "false") << call;
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("NQL::ExportFrame").empty());
    EXPECT_EQ(PlayerOf(0), 2 * kSecond);
    EXPECT_EQ(Eval("s.name"), "Other");
    // A file the host cannot write is the host's report of a failure.
    EXPECT_EQ(Eval("s.exportFreezeFrame('" + mFolder + "/missing/a', 0)"), "false");
    EXPECT_TRUE(FilesIn(mFolder).empty());
}

TEST_F(FrameExportTest, ASeriesSavesEveryNthFrameIntoTheFolderItMakes)
{
    std::string const folder = mFolder + "/shots/series";
    ASSERT_EQ(Eval("s.generateFrameImages('" + folder + "/take', 30)"), "true");
    Names const expected = {"take__0.bmp", "take__30.bmp", "take__60.bmp", "take__90.bmp"};
    EXPECT_EQ(FilesIn(folder), expected);
    EXPECT_TRUE(IsBitmap(folder + "/take__90.bmp"));
    EXPECT_EQ(PlayerOf(0), 90 * kFrame);

    // The default step is 10; frame 7 of step 7 is written without leading zeros.
    ASSERT_EQ(Eval("s.generateFrameImages('" + mFolder + "/ten')"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("NQL::ExportFrame").size(), 4u + 10u);
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/ten__90.bmp"));
    ASSERT_EQ(Eval("s.generateFrameImages('" + mFolder + "/seven', 7)"), "true");
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/seven__7.bmp"));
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

    AdjustEdited([](host::model::Sequence& sequence) { sequence.videoFrameDuration = 0; });
    EXPECT_EQ(Eval("s.generateFrameImages('" + mFolder + "/a', 10)"), "false");
    EXPECT_TRUE(FilesIn(mFolder).empty());
}

}  // namespace
}  // namespace objectmodeltest
