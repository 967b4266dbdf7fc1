/*
 * These tests drive the four ways a sequence is exported from script, by preset, to devices, to
 * disc and as an online share, against a simulated host. A test sets how the host will behave
 * through SharingCentre, Reactions or the preset library, evaluates a script call on `s`, and
 * compares its text result with what the host logged, stored and wrote to disk. The order of
 * posted commands matters as much as the result, because it shows how far an export got before it
 * stopped. The simulated host's state and its log carry over from one call to the next within a
 * test, so counts and indexes build up unless the log is cleared.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TimelineProjectFixture.h"
#include "app/SharingCentre.h"
#include "base/Reactions.h"
#include "kitvault/PresetCompiler.h"
#include "kitvault/PresetLibrary.h"
#include "lt/AutomationMessages.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/TypeKeys.h"

namespace objectmodeltest {
namespace {

namespace actions = LT::ScriptActions;
using Finish = host::SharingCentre::Finish;
using Commands = std::vector<std::string>;

// Heads each list of posted commands below as "13231". Refusing it makes an online share fail at
// its first step.
constexpr std::int32_t kShareWorkspaceCommand = 13231;

// Gives each test its own folder on disk and two still presets besides those the library has after
// a reset.
class SequenceExportTest : public TimelineProjectTest {
protected:
    void SetUp() override
    {
        TimelineProjectTest::SetUp();
        // Presets such as 'Web Small' are exported below without being installed here, so the
        // library must still hold them after this reset.
        host::PresetLibrary::Reset();
        host::PresetLibrary::Install(u"Still", {{u"Format", u"JPEG"}});
        host::PresetLibrary::SetFileExtension(u"Still", u"jpg");
        host::PresetLibrary::Install(u"Upper Still", {{u"Format", u"JPEG"}});
        // Same format as 'Still', but the extension differs in case. That lets a test show that
        // the extension is compared exactly when the way of rendering is chosen.
        host::PresetLibrary::SetFileExtension(u"Upper Still", u"JPG");
        // The running test's name is part of the path, so two tests never look at each other's
        // output.
        folder = std::filesystem::path(::testing::TempDir())
            / ("export-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run may have left files here, and they would satisfy the checks that an
        // output exists.
        std::filesystem::remove_all(folder);
        // Creates the test's folder along with the subfolder that the online shares upload into.
        std::filesystem::create_directories(folder / "upload");
    }
    void TearDown() override
    {
        host::PresetLibrary::Reset();
        std::filesystem::remove_all(folder);
        TimelineProjectTest::TearDown();
    }

    // Callers paste the result between single quotes in script text, so a name passed here must
    // not contain a quote or a backslash.
    std::string Out(std::string const& name) const { return (folder / name).string(); }
    // Collects the second logged argument of each PostCommand entry, in posting order. It sees
    // what was logged since the last Clear, which is why tests clear the log before an export
    // whose commands they compare.
    static Commands Posted()
    {
        Commands commands;
        for (host::HostLog::Entry const& entry : host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand"))
            commands.push_back(entry.args.at(1));
        return commands;
    }
    // True when neither the export preferences nor the burn properties are left in the repository.
    // An export must remove both however it ends, or the next one could find stale records.
    static bool NoShareRecords()
    {
        actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
        return repository->GetItem(actions::typeExportPreferences).IsNull()
            && repository->GetItem(actions::typeBurnProperties).IsNull();
    }
    // Returns a reference to the live state, so tests both read the outcome from it and assign to
    // it to steer the next export.
    static host::SharingCentre::State& Centre() { return host::SharingCentre::Current(); }

    std::filesystem::path folder;
};

// The dot in "frame.v1" does not count as an extension, so the file becomes frame.v1.jpg and not
// frame.jpg.
TEST_F(SequenceExportTest, APresetExportWritesTheFileAtTheOutputPathWithTheExtension)
{
    EXPECT_EQ(Eval("s.exportFromPreset('Still', '" + Out("frame.v1") + "')"), "true");
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("frame.v1.jpg")));
    // A preset whose extension is exactly "jpg" renders without the progress dialog, through the
    // batch operation checked next.
    EXPECT_EQ(Count("NQL::RenderProgressDlg::DoRenderProgressDlg"), 0u);
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("Kitvault::IPresetCompiler::CreateBatchOperation").at(0).args,
        (std::vector<std::string> {Out("frame.v1.jpg"), "false", "0"}));

    // Any other extension, "JPG" too, renders under the progress dialog.
    EXPECT_EQ(Eval("s.exportFromPreset('Upper Still', '" + Out("upper") + "', true)"), "true");
    EXPECT_EQ(Eval("s.exportFromPreset('Web Small', '" + Out("movie") + "')"), "true");
    // The log has not been cleared, so this covers the whole test so far: none for the jpg, one
    // for upper.JPG and one for movie.mp4.
    EXPECT_EQ(Count("NQL::RenderProgressDlg::DoRenderProgressDlg"), 2u);
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("upper.JPG")));
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("movie.mp4")));

    // A path that ends in the extension already keeps it; one that ends in another gets it.
    EXPECT_EQ(Eval("s.exportFromPreset('Web Small', '" + Out("web.mp4") + "')"), "true");
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("web.mp4")));
    EXPECT_FALSE(std::filesystem::exists(Out("web.mp4.mp4")));
    // The comparison is case-sensitive: "MP4" is not "mp4", so the extension is added and
    // web.MP4.mp4 results.
    EXPECT_EQ(Eval("s.exportFromPreset('Web Small', '" + Out("web.MP4") + "')"), "true");
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("web.MP4.mp4")));
}

TEST_F(SequenceExportTest, EveryPresetOfTheHostsLibraryExports)
{
    struct Case {
        char const* preset;
        char const* file;
        char const* entry;
    } const cases[] = {{"HDV 1080i 30", "hdv.m2t", "Frame Size: 1440x1080"},
        {"DV-NTSC", "dv.avi", "Fields: Lower First"}, {"Web Small", "web.mp4", "Bitrate: 2 Mbps"}};
    for (Case const& c : cases) {
        // Cuts the name at its last dot, so hdv.m2t is requested as "hdv" and the file read below
        // exists only if the export added the preset's own extension.
        std::string const output = Out(c.file).substr(0, Out(c.file).rfind('.'));
        EXPECT_EQ(Eval(std::string("s.exportFromPreset('") + c.preset + "', '" + output + "')"), "true") << c.preset;
        std::ifstream written(Out(c.file));
        // A file that was not written reads as an empty string, so a missing output fails here
        // too.
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(written), {}).find(c.entry), std::string::npos)
            << c.preset;
    }
}

TEST_F(SequenceExportTest, APresetExportThatCannotBeMadeOrSavedIsFalse)
{
    // A directory occupies the name the export arrives at once it has added ".jpg" to "taken".
    std::filesystem::create_directory(Out("taken.jpg"));
    std::string const relative = "relative/out";
    struct Case {
        std::string call;
        char const* why;
    };
    std::vector<Case> const cases = {
        {"s.exportFromPreset('Nothing', '" + Out("x") + "')", "unknown preset"},
        {"s.exportFromPreset('Still', '')", "empty path"},
        {"s.exportFromPreset('Still', '" + relative + "')", "relative path"},
        {"s.exportFromPreset('Still', '" + Out("taken") + "')", "a folder at the target"},
        {"s.exportFromPreset('Still', '" + Out("missing/x") + "')", "no such folder"},
        {"s.exportFromPreset('Still', '" + Out("x") + "\\u0000y')", "a NUL in the path"},
    };
    for (Case const& test : cases)
        EXPECT_EQ(Eval(test.call), "false") << test.why;
    EXPECT_TRUE(std::filesystem::is_directory(Out("taken.jpg")));
    EXPECT_FALSE(std::filesystem::exists(Out("missing")));
    // Had the path been cut at its NUL, the last case would have written x.jpg.
    EXPECT_FALSE(std::filesystem::exists(Out("x.jpg")));

    // These switches are not turned back on between the calls, so each call finds one more part of
    // the export machinery gone. Every one of them must give false and not a script error.
    host::ExportMachinery::Instance().batchOperationPresent = false;
    EXPECT_EQ(Eval("s.exportFromPreset('Still', '" + Out("y") + "')"), "false");
    host::ExportMachinery::Instance().compilerPresent = false;
    EXPECT_EQ(Eval("s.exportFromPreset('Web Small', '" + Out("y") + "')"), "false");
    host::PresetLibrary::SetPresent(false);
    EXPECT_EQ(Eval("s.exportFromPreset('Still', '" + Out("y") + "')"), "false");
    EXPECT_FALSE(std::filesystem::exists(Out("y.jpg")));
    // Leaving out the path is an error in the call itself, so it is reported as bad arguments and
    // not as false.
    EXPECT_EQ(Eval("s.exportFromPreset('Still')"), kBadArguments);
}

// The host may finish at once, late but within the limit, or never. The first two give true, and
// the third gives false once the wait runs out.
TEST_F(SequenceExportTest, ADeviceExportEndsWhenTheHostFinishesOrFailsAfterTheLimit)
{
    struct Case {
        Finish finish;
        char const* result;
        bool done;
    };
    Case const cases[]
        = {{Finish::kAtOnce, "true", true}, {Finish::kLate, "true", true}, {Finish::kNever, "false", false}};
    for (Case const& test : cases) {
        host::HostLog::Instance().Clear();
        Centre().finish = test.finish;
        // The list grows from case to case, so the check compares against its length before the
        // call: 0 to 1, 1 to 2, then still 2.
        std::size_t const finished = Centre().finished.size();
        EXPECT_EQ(
            Eval("s.exportToDevices('Portable Players', 1280, 720, 'H.264', 80, '" + folder.string() + "', 'clip')"),
            test.result);
        EXPECT_EQ(Centre().finished.size(), finished + (test.done ? 1 : 0));
        // 10000 is posted after the host has finished. When the wait runs out the sequence ends at
        // 3001.
        Commands const expected
            = test.done ? Commands {"13231", "2001", "3001", "10000"} : Commands {"13231", "2001", "3001"};
        EXPECT_EQ(Posted(), expected);
        EXPECT_TRUE(NoShareRecords());
    }
    // The last entry comes from the late case, since the export that never finished added none.
    EXPECT_EQ(Centre().finished.back(), "devices " + folder.string() + " clip");
    std::ifstream movie(Out("clip.mp4"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(movie), {}),
        "sequence: Edit\ndestination: Portable Players\nresolution: 1280 X 720\nformat: H.264\nquality: 80\n");
    // A folder the file cannot go into: the export made nothing and fails.
    EXPECT_EQ(Eval("s.exportToDevices('Portable Players', 1280, 720, 'H.264', 80, '" + Out("missing") + "', 'clip')"),
        "false");
    // The controls keep what the script chose: 1280 by 720 is the second resolution in the list
    // and H.264 the first format for this destination.
    EXPECT_EQ(Centre().resolutionIndex, 1);
    EXPECT_EQ(Centre().formatIndex, 0);
    EXPECT_EQ(Centre().sliderValue, 80.0F);
    EXPECT_EQ(Centre().saveSecond, u"clip");
}

TEST_F(SequenceExportTest, ADeviceExportMatchesListsExactlyAndStopsAtFailures)
{
    // A resolution or format not in the lists selects their first entries.
    std::string const save = "'" + folder.string() + "', 'b'";
    EXPECT_EQ(Eval("s.exportToDevices('Mobile Phones', 640, 480, 'H.264', 5, " + save + ")"), "true");
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("b.mp4")));
    EXPECT_EQ(Centre().resolutionIndex, 2);
    EXPECT_EQ(Centre().formatIndex, 2);
    // A height off by one and a lower-case "h" both miss their lists. Each selection falls back to
    // index 0, and that format writes b.3gp where index 2 wrote b.mp4.
    EXPECT_EQ(Eval("s.exportToDevices('Mobile Phones', 640, 481, 'h.264', 5, " + save + ")"), "true");
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("b.3gp")));
    EXPECT_EQ(Centre().resolutionIndex, 0);
    EXPECT_EQ(Centre().formatIndex, 0);
    // The host writes where the script said, never relative to wherever it runs.
    EXPECT_EQ(Eval("s.exportToDevices('Mobile Phones', 640, 480, 'H.264', 5, 'a', 'b')"), "false");

    // An unknown sub-destination fails before any control is touched.
    host::HostLog::Instance().Clear();
    // The previous exports left a valid index here, so -1 is set as a mark that any selection
    // would overwrite.
    Centre().resolutionIndex = -1;
    EXPECT_EQ(Eval("s.exportToDevices('Toaster', 640, 480, 'H.264', 5, 'a', 'b')"), "false");
    EXPECT_EQ(Centre().resolutionIndex, -1);
    // The preferences are set up before the sub-destination is looked up, so the failure has to
    // remove them again, as the next check shows.
    EXPECT_EQ(Count("LT::ScriptActions::ExportPreferences::SetUpExportPreferences"), 1u);
    EXPECT_TRUE(NoShareRecords());

    // A failure the host reports ends the export without 10000.
    host::HostLog::Instance().Clear();
    Centre().reportFailure = true;
    EXPECT_EQ(Eval("s.exportToDevices('Mobile Phones', 640, 480, 'H.264', 5, 'a', 'b')"), "false");
    // The failure is noticed after 2001, so 3001 is not posted either.
    EXPECT_EQ(Posted(), (Commands {"13231", "2001"}));
    EXPECT_EQ(Eval("s.exportToDevices('Mobile Phones', 640, 480, 'H.264', 5, 'a')"), kBadArguments);
}

// Unlike a device export, a disc export treats silence as success. It is false when a failure
// arrives within the waits; a failure that comes late, or no word at all, still gives true.
TEST_F(SequenceExportTest, ADiscExportReportsWhatTheHostSaidWithinItsWaits)
{
    struct Case {
        Finish finish;
        bool failure;
        char const* result;
    };
    Case const cases[] = {{Finish::kAtOnce, false, "true"}, {Finish::kAtOnce, true, "false"},
        {Finish::kNever, false, "true"}, {Finish::kLate, true, "true"}};
    for (Case const& test : cases) {
        Centre().finish = test.finish;
        Centre().reportFailure = test.failure;
        EXPECT_EQ(Eval("s.exportToDisc('x', 1, 2, 3, 1, 'y', '" + Out("My Disc") + "')"), test.result);
        EXPECT_TRUE(NoShareRecords());
    }
    EXPECT_EQ(
        host::HostLog::Instance().EntriesOf("LT::ScriptActions::ExportPreferences::SetUpExportPreferences").at(0).args,
        (std::vector<std::string> {"1", Out("My Disc"), "3", "false"}));
    // Of the four exports only the first is recorded as finished. The failed, the silent and the
    // late one added nothing.
    EXPECT_EQ(Centre().finished, (std::vector<std::string> {"disc 1 " + Out("My Disc") + " 3"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("My Disc/disc.txt")));
    // An image goes where the text says; a relative place is refused.
    Centre().finish = Finish::kAtOnce;
    // The loop's last case left a late failure set, so both settings go back before the image
    // export.
    Centre().reportFailure = false;
    EXPECT_EQ(Eval("s.exportToDisc('x', 1, 2, 3, 2, 'y', '" + Out("disc.iso") + "')"), "true");
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("disc.iso")));
    EXPECT_EQ(Eval("s.exportToDisc('x', 1, 2, 3, 2, 'y', 'disc.iso')"), "false");
}

TEST_F(SequenceExportTest, AnOnlineShareDescribesWhatWasUploaded)
{
    struct Case {
        Finish finish;
        char const* result;
    };
    for (Case const& test : {Case {Finish::kAtOnce, "true"}, Case {Finish::kLate, "true"}}) {
        host::HostLog::Instance().Clear();
        Centre().finish = test.finish;
        EXPECT_EQ(Eval("s.exportToOnline('" + Out("upload") + "', 'Web Small', true)"), test.result);
        EXPECT_EQ(
            Eval("s.getOnlineShareProperties()"), "Format:H.264,Bitrate:2 Mbps,FileSize:1 MB,FileDuration:00:00:04");
        // 16000 comes once the upload has finished, and 16002 and 1000 follow it. Finishing late
        // gives the same order as finishing at once.
        EXPECT_EQ(Posted(), (Commands {"13231", "2002", "3001", "1001", "16000", "16002", "1000"}));
        EXPECT_TRUE(Centre().onlineCheckBox);
        EXPECT_EQ(Centre().onlineListIndex, 1);
        EXPECT_TRUE(NoShareRecords());
    }
    EXPECT_EQ(kelcore::utility::UTF16toStdString(Centre().tempExportFolder), Out("upload"));
    // The uploaded file is named after the sequence, "Edit", with the preset's extension.
    EXPECT_TRUE(std::filesystem::is_regular_file(Out("upload/Edit.mp4")));
    // Never finished: false after the limit, and the host filled no sizes.
    host::HostLog::Instance().Clear();
    Centre().finish = Finish::kNever;
    EXPECT_EQ(Eval("s.exportToOnline('" + Out("upload") + "', 'Web Small')"), "false");
    // Without a finished upload just 16000 is left out; 16002 and 1000 are still posted.
    EXPECT_EQ(Posted(), (Commands {"13231", "2002", "3001", "1001", "16002", "1000"}));
    // Format and bitrate are known without the upload. The size and duration labels appear with
    // nothing after them because the record existed but was not filled.
    EXPECT_EQ(Eval("s.getOnlineShareProperties()"), "Format:H.264,Bitrate:2 Mbps,FileSize:,FileDuration:");
    EXPECT_TRUE(NoShareRecords());
    // Three empty strings joined by '|' give "||": an online share leaves the other three
    // descriptions empty.
    EXPECT_EQ(
        Eval("[s.getWebDVDBurnProperties(), s.getMobileBurnProperties(), s.getPCBurnProperties()].join('|')"), "||");

    // A host that drops the burn properties before they are read leaves the description alone.
    Centre().finish = Finish::kAtOnce;
    // Runs while 16000 is handled, after the upload has finished but before the share reads the
    // record.
    host::Reactions::Instance().AddCommandEffect(
        16000, [] { actions::GetAutomationDataRepository()->DeleteItem(actions::typeBurnProperties); });
    EXPECT_EQ(Eval("s.exportToOnline('" + Out("upload") + "', 'Web Small')"), "true");
    // With the record gone the size and duration labels are missing altogether, and the text ends
    // at the comma after the bitrate. Compare the unfinished share above, which kept the labels.
    EXPECT_EQ(Eval("s.getOnlineShareProperties()"), "Format:H.264,Bitrate:2 Mbps,");
    EXPECT_TRUE(NoShareRecords());
}

TEST_F(SequenceExportTest, AnOnlineShareThatCannotStartLeavesTheTextOrEmptiesIt)
{
    // A successful share comes first so that there is a text that the failures below can keep or
    // empty.
    ASSERT_EQ(Eval("s.exportToOnline('" + Out("upload") + "', 'Web Small')"), "true");
    std::string const before = Eval("s.getOnlineShareProperties()");
    host::Reactions::Command refuse;
    refuse.accept = false;
    host::Reactions::Instance().OnCommand(kShareWorkspaceCommand, refuse);
    EXPECT_EQ(Eval("s.exportToOnline('" + Out("upload") + "', 'Web Small')"), "false");
    EXPECT_EQ(Eval("s.getOnlineShareProperties()"), before);
    EXPECT_EQ(Eval("s.exportToOnline('upload', 'Web Small')"), "false");  // relative folder
    // From here the command is taken again, with opening the share workspace as its effect, so the
    // next share gets past 13231.
    host::Reactions::Instance().OnCommandEffect(
        kShareWorkspaceCommand, [] { host::SharingCentre::Current().shareWorkspace = true; });

    // A failure reported before the upload posts only 1000 and empties the text.
    host::Reactions::Instance().AddCommandEffect(3001, [] {
        LT::SetAutomationResultMessage failed;
        failed.mSuccess = false;
        kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, failed);
    });
    host::HostLog::Instance().Clear();
    EXPECT_EQ(Eval("s.exportToOnline('" + Out("upload") + "', 'Web Small')"), "false");
    EXPECT_EQ(Posted(), (Commands {"13231", "2002", "3001", "1000"}));
    EXPECT_EQ(Eval("s.getOnlineShareProperties()"), "");
    EXPECT_TRUE(NoShareRecords());

    // A preset the library lacks fails after the share, and the records still go.
    host::Reactions::Instance().OnCommand(3001, host::Reactions::Command());
    // With the failing effect on 3001 replaced, the share gets as far as the preset. An unknown
    // preset is a script error here, whereas exportFromPreset answers false for one.
    EXPECT_EQ(Eval("s.exportToOnline('" + Out("upload") + "', 'Nothing')"), kBadArguments);
    EXPECT_TRUE(NoShareRecords());
}

}  // namespace
}  // namespace objectmodeltest
