/*
 * Runs the export methods of the global `document` object and checks the returned text, the files
 * on disk and the calls in the host log. Each test begins with the demo project open and an empty
 * log, so what is logged comes from the test itself. A refusal shows in one of two ways: as a
 * message returned by the method, or as no result or a script error with the message left for
 * getErrorString. Settings handed to the disc and archive code are read back from the lists of
 * burned discs and archived projects.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "AutomationFixture.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "kitvault/PresetCompiler.h"
#include "kitvault/PresetLibrary.h"
#include "lt/ScriptActions/ActionResults.h"
#include "mk/ProjectDisplay.h"
#include "nql/DiscBurning.h"
#include "nql/ProjectArchiver.h"

namespace entrytest {
namespace {

using kelcore::utility::UTF16toStdString;

std::string Success()
{
    return UTF16toStdString(LT::kScriptActionResultSuccess);
}

// A file that is absent or cannot be opened gives an empty text, which the tests take as "not
// written".
std::string Contents(std::string const& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DocumentExportTest : public AutomationTest {
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        host::SimulatedHost::OpenDemoProject();
        // Cleared last, so that nothing logged while the project was opened counts towards a test.
        host::HostLog::Instance().Clear();
    }
};

TEST_F(DocumentExportTest, ThePresetChainsOutcomes)
{
    std::string const output = folder.Path() + "/movie.mp4";
    struct Case {
        char const* name;
        bool library;
        bool compiler;
        std::string preset;
        std::string output;
        std::string result;
        std::size_t compiles;
        bool written;
    };
    // The rows follow the chain: loader, then item, then compiler, then the run itself. The first
    // three stop before a batch operation is created, hence 0. "Not finished" creates one, but its
    // output folder does not exist, so it ends with the same text as a lacking compiler and only
    // the count of 1 tells them apart.
    Case const cases[] = {
        {"no loader", false, true, "Web Small", output, "Preset Loader NULL", 0, false},
        {"no item", true, true, "No Such Preset", output, "Preset Item NULL", 0, false},
        {"no compiler", true, false, "DV-NTSC", output, "Compilation failed", 0, false},
        {"not finished", true, true, "Web Small", folder.Path() + "/missing/movie.mp4", "Compilation failed", 1, false},
        {"finished", true, true, "Web Small", output, Success(), 1, true},
    };
    for (Case const& c : cases) {
        host::HostLog::Instance().Clear();
        // Both switches are set on every turn, since a value left from the row before would carry
        // over.
        host::PresetLibrary::SetPresent(c.library);
        host::ExportMachinery::Instance().compilerPresent = c.compiler;
        EXPECT_EQ(Eval("document.encodeFromPreset('" + c.preset + "', '" + c.output + "', true)"), c.result) << c.name;
        EXPECT_EQ(CallsOf("Kitvault::IPresetCompiler::CreateBatchOperation"), c.compiles) << c.name;
        EXPECT_EQ(Contents(output).empty(), !c.written) << c.name;
    }
    // The finished row ran last and is the one that writes this file, so the text is that of its
    // export.
    EXPECT_NE(Contents(output).find("Format: H.264"), std::string::npos);
}

// A path that is relative or names a folder is refused before the host is asked, also when the
// host's working folder holds what it would name.
TEST_F(DocumentExportTest, RelativeAndFolderPathsAreRefusedBeforeTheHostWrites)
{
    host::PresetLibrary::SetPresent(true);
    std::ofstream(folder.Path() + "/tmpl.prtl") << "title";
    std::filesystem::path const before = std::filesystem::current_path();
    // The working folder belongs to the whole process. The checks in the loop are EXPECTs, which
    // do not leave the test, so a failed one still reaches the line that restores it.
    std::filesystem::current_path(folder.Path());
    // encodeFromPreset then gives nothing, applyTitleTemplate fails towards the engine.
    std::string const nothing = "undefined";
    std::string const failed = "ERROR 19";
    struct Case {
        std::string call;
        std::string outcome;
        std::string errorString;
    };
    // The folder rows cover a trailing slash, the root, and "..", which names a folder without
    // ending in a slash. The last row adds a slash to the name of an existing file.
    Case const cases[] = {
        {"document.encodeFromPreset('Web Small', 'relmovie.mp4', true)", nothing, "Input Path Empty"},
        {"document.encodeFromPreset('Web Small', '" + folder.Path() + "/', true)", nothing, "Input Path Empty"},
        {"document.encodeFromPreset('Web Small', '/', true)", nothing, "Input Path Empty"},
        {"document.encodeFromPreset('Web Small', '" + folder.Path() + "/..', true)", nothing, "Input Path Empty"},
        {"document.applyTitleTemplate('tmpl.prtl')", failed, "Input File Path Does Not Exist"},
        {"document.applyTitleTemplate('" + folder.Path() + "/tmpl.prtl/')", failed, "Input File Path Does Not Exist"},
    };
    for (Case const& c : cases) {
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Eval("typeof " + c.call), c.outcome) << c.call;
        EXPECT_EQ(Eval("document.getErrorString()"), c.errorString) << c.call;
        EXPECT_TRUE(host::HostLog::Instance().Entries().empty()) << c.call;
    }
    std::filesystem::current_path(before);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/relmovie.mp4"));
    // A file of this name would appear if the extension were added to the path that ends in a
    // slash.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/.mp4"));
}

TEST_F(DocumentExportTest, EmptyPathsAndTooFewArgumentsExportNothing)
{
    // Too few arguments give the message as the result, while an empty path gives no result and
    // leaves its message for getErrorString.
    EXPECT_EQ(Eval("document.encodeFromPreset('Web Small', '/tmp/x.mp4')"), "Insufficinet Input Parameters");
    EXPECT_EQ(Eval("typeof document.encodeFromPreset('Web Small', '', true)"), "undefined");
    EXPECT_EQ(Eval("document.getErrorString()"), "Input Path Empty");
    // A path with a NUL is no path: cut at the NUL it would name another file.
    EXPECT_EQ(Eval("typeof document.encodeFromPreset('Web Small', '" + folder.Path() + "/m\\u0000.mp4', true)"),
        "undefined");
    EXPECT_EQ(Eval("document.getErrorString()"), "Input Path Empty");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/m"));
    EXPECT_EQ(Eval("typeof document.applyTemplate('', 'b')"), "undefined");
    EXPECT_EQ(Eval("document.getErrorString()"), "Input Path Empty");
    // With a path that is not empty the answer is this fixed text; the call above shows that the
    // empty path is refused first.
    EXPECT_EQ(Eval("document.applyTemplate('a', 'b')"),
        "Method Depracated: Support Removed. Can call the same through LiveObject-sequence.");
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

TEST_F(DocumentExportTest, ADiscBurnKeepsTheScriptsSettings)
{
    std::filesystem::path const discs = std::filesystem::path(::testing::TempDir()) / "vn-discs";
    // The folder has a fixed name, so an image left by an earlier run could otherwise pass for
    // this one's.
    std::filesystem::remove_all(discs);
    std::filesystem::create_directories(discs);
    std::string const folder = discs.string();
    EXPECT_EQ(Eval("document.burnDVD('Holiday', 'Drive 1', '" + folder + "', 2, 1)"), Success());
    std::ifstream image(discs / "Holiday.iso");
    std::string const text((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
    // The last two arguments, 2 and 1, come out as two copies and PAL. The sequence is not among
    // the arguments, yet it is named in the image.
    EXPECT_EQ(text, "disc: Holiday\nsequence: Sequence 01\ncopies: 2\ntv standard: PAL\nburner: Drive 1\n");
    EXPECT_EQ(Eval("document.burnDVD('Holiday', 'Drive 1', '" + folder + "', 2)"), "Insufficient Parameters");
    EXPECT_EQ(Eval("document.burnDVD('Holiday', 'Drive 1', '" + folder + "', 2, 9)"),
        UTF16toStdString(NQL::kScriptResultUnknownTVStandard));
    // Nowhere to write the image: nothing was burnt.
    EXPECT_EQ(Eval("document.burnDVD('Holiday', 'Drive 1', '', 2, 1)"),
        UTF16toStdString(NQL::kScriptResultNoDiscImageFolder));
    EXPECT_EQ(Eval("document.burnDVD('Holiday', 'Drive 1', '" + folder + "/missing', 2, 1)"),
        UTF16toStdString(NQL::kScriptResultDiscImageNotWritten));
    // Only the first of the five burns is recorded: the four refused ones left no entry.
    ASSERT_EQ(NQL::BurnedDiscs().size(), 1u);
    NQL::BurnDiscUIPreferences const& burn = NQL::BurnedDiscs()[0];
    EXPECT_EQ(burn.mRecordVersion, 1);
    EXPECT_EQ(burn.mCopies, 2);
    EXPECT_EQ(burn.mTVStandard, NQL::kTVStandard_PAL);
    EXPECT_EQ(burn.mDiscName, u"Holiday");
    EXPECT_EQ(burn.mBurner, u"Drive 1");
    EXPECT_EQ(UTF16toStdString(burn.mOutputFolder), folder);
    // The script has no argument for the speed, the extra files or the menu template, so they stay
    // at zero and empty.
    EXPECT_EQ(burn.mSpeed, 0);
    EXPECT_TRUE(burn.mExtraFiles.empty());
    EXPECT_TRUE(burn.mMenuTemplate.empty());
    std::filesystem::remove_all(discs);
}

TEST_F(DocumentExportTest, AnArchiveIsMadeWithTheFlagAndTheHandleOfOneSecond)
{
    struct Case {
        char const* name;
        std::int64_t frameDuration;
        kelmediatypes::TimeDisplay display;
        char const* flag;
        std::int32_t handle;
    };
    // The expected handle is one second in whole frames: 30 at NTSC, which runs at about 29.97
    // frames a second, and 25 at PAL. The two rows that display frames differ in the sequence's
    // frame duration and expect 30 and 60, so the display setting alone does not decide the
    // handle.
    Case const cases[] = {
        {"timecode at NTSC", kelmediatypes::kFrameRate_VideoNTSC.GetTicksPerFrame(),
            kelmediatypes::kTimeDisplay_NonDropTimecode30, "true", 30},
        {"timecode 25 at PAL", kelmediatypes::kFrameRate_VideoPAL.GetTicksPerFrame(),
            kelmediatypes::kTimeDisplay_Timecode25, "false", 25},
        {"frames at NTSC", kelmediatypes::kFrameRate_VideoNTSC.GetTicksPerFrame(), kelmediatypes::kTimeDisplay_Frames,
            "true", 30},
        {"frames at 60", kelmediatypes::kFrameRate_Video60.GetTicksPerFrame(), kelmediatypes::kTimeDisplay_Frames,
            "false", 60},
    };
    std::string const folder = (std::filesystem::path(::testing::TempDir()) / "vn-document-archive").string();
    for (Case const& c : cases) {
        // Empties the list, so that the single entry checked below belongs to this row.
        NQL::ForgetArchivedProjects();
        host::ProjectDisplay::SetTimeDisplay(c.display);
        host::model::HostModel::Instance().Adjust([&](host::model::ProjectState& state) {
            state.sequences.at(state.project.activeSequence).videoFrameDuration = c.frameDuration;
        });
        EXPECT_EQ(Eval("document.archiveProject('" + folder + "', " + c.flag + ")"), Success()) << c.name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "project.vnproj")) << c.name;
        ASSERT_EQ(NQL::ArchivedProjects().size(), 1u) << c.name;
        LT::ProjectManager::ProjectManagerOptions const& options = NQL::ArchivedProjects()[0].options;
        // The script's one flag decides both the copying of media and the previews; the six
        // options checked after them are the same for either value.
        bool const flag = std::string(c.flag) == "true";
        EXPECT_EQ(options.mHandleFrames, c.handle) << c.name;
        EXPECT_EQ(options.mCopyMedia, flag) << c.name;
        EXPECT_EQ(options.mIncludePreviews, flag) << c.name;
        EXPECT_TRUE(options.mExcludeUnused && options.mIncludeConformedAudio && options.mRenameMedia) << c.name;
        EXPECT_FALSE(options.mConvertTitles || options.mIncludeOffline || options.mTrimMedia) << c.name;
        EXPECT_EQ(UTF16toStdString(options.mPath), folder) << c.name;
        EXPECT_TRUE(options.mItems.empty()) << c.name;
    }
    // The list was emptied at the start of each turn, so this entry is the last row's archive.
    EXPECT_EQ(NQL::ArchivedProjects()[0].project, u"Demo Project");
    std::filesystem::remove_all(folder);
}

// A folder that is relative (made wherever the host runs) or no folder at all is refused before
// the archiver is asked.
TEST_F(DocumentExportTest, AnArchiveFolderMustBeAbsolute)
{
    // A relative path with a folder in it, a bare name and an empty text all get the same answer.
    for (char const* folder : {"relative/archive", "archive", ""}) {
        EXPECT_EQ(Eval(std::string("document.archiveProject('") + folder + "', true)"),
            "The archive folder is not valid.")
            << folder;
    }
    // The counts are unsigned, so a sum of 0 means that neither operation was called.
    EXPECT_EQ(CallsOf("NQL::SetArchiverOptions") + CallsOf("NQL::ArchiveProject"), 0u);
    EXPECT_TRUE(NQL::ArchivedProjects().empty());
}

TEST_F(DocumentExportTest, WithoutAProjectThereIsNoArchiveAndNoArchiverCall)
{
    host::model::HostModel::Instance().Close();
    // The path is absolute, so the refusal comes from the closed project and not from the rule on
    // archive folders.
    EXPECT_EQ(Eval("document.archiveProject('/archive/demo', true)"), "No Project Settings");
    EXPECT_EQ(CallsOf("NQL::SetArchiverOptions") + CallsOf("NQL::ArchiveProject"), 0u);
    EXPECT_TRUE(NQL::ArchivedProjects().empty());
}

}  // namespace
}  // namespace entrytest
