/*
 * Drives the project object through script: a test arranges what the host offers (presets,
 * reactions to commands, titles, content lists), runs an expression with Eval, and compares the
 * returned text. Where the script result says too little, the test also looks at what the host
 * recorded in HostLog, HostModel or TitlerHost. That state is shared by the calls within a test,
 * so their order matters: the playhead position, the clips already placed and the commands already
 * logged all shape the later expectations.
 */
#include "RootFixture.h"
#include "app/HostContent.h"
#include "base/Reactions.h"
#include "glyphsmith/TitlerHost.h"
#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"
#include "lt/AutomationMessages.h"
#include "kitvault/PresetLibrary.h"
#include "tvn/Command.h"
#include "tvn/Commander.h"

namespace objectmodeltest {
namespace {

class ProjectContentTest : public RootTest {
protected:
    // Joins the first two arguments of each logged call with a space, in the order of the log, so
    // "application" and "'AdTx'" become "application 'AdTx'". An entry with fewer than two
    // arguments makes at() throw, which fails the test.
    static std::vector<std::string> Posted(char const* call = "TVN::Commander::PostCommand")
    {
        std::vector<std::string> commands;
        for (auto const& entry : host::HostLog::Instance().EntriesOf(call))
            commands.push_back(entry.args.at(0) + " " + entry.args.at(1));
        return commands;
    }
};

TEST_F(ProjectContentTest, PresetsAreDescribedAsKeyValuePairs)
{
    // These presets hold the awkward shapes: an empty key, an empty value, separators inside a key
    // and a value, and no pairs at all.
    host::PresetLibrary::Install(u"One", {{u"Frame Size", u"720x480"}});
    host::PresetLibrary::Install(u"Odd", {{u"", u"v"}, {u"k", u""}, {u"a,b", u"c:d"}});
    host::PresetLibrary::Install(u"Bare", {});
    struct Case {
        char const* name;
        char const* description;
    };
    // Key and value are joined by a colon and pairs by a comma, in stored order and without
    // escaping. The pair "a,b" and "c:d" therefore comes out as "a,b:c:d", which cannot be split
    // back with certainty.
    Case const cases[] = {
        {"DV-NTSC", "Frame Size:720x480,Frame Rate:29.97,Pixel Aspect:0.9091,Fields:Lower First"},
        {"One", "Frame Size:720x480"},
        {"Odd", ":v,k:,a,b:c:d"},
        {"Bare", ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(std::string("kod.project.getPresetDescription('") + c.name + "')"), c.description) << c.name;
    // The first case in the table is the first preset loaded, so front() is the load of DV-NTSC.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("Kitvault::IPresetLoader::LoadPreset").front().args,
        (std::vector<std::string> {"DV-NTSC", "0"}));
    // An unknown name is an error, which keeps it apart from the empty text of a preset without
    // pairs. With the library absent, a name that worked before is the same error.
    EXPECT_EQ(Eval("kod.project.getPresetDescription('Missing')"), kBadArguments);
    host::PresetLibrary::SetPresent(false);
    EXPECT_EQ(Eval("kod.project.getPresetDescription('DV-NTSC')"), kBadArguments);
}

TEST_F(ProjectContentTest, TitlesArePostedToTheMainCommander)
{
    // What the titler does with them is not the subject here: this host accepts them.
    for (std::int32_t const code : {TVN::FourCharCode("AdTx"), TVN::FourCharCode("NTSc"), TVN::FourCharCode("NTCr")})
        host::Reactions::Instance().OnCommandEffect(code, [] {});
    EXPECT_EQ(Eval("[kod.project.addDefaultTitle(), kod.project.addDefaultRollTitle(), "
                   "kod.project.addDefaultCrawlTitle()].join()"),
        "true,true,true");
    EXPECT_EQ(Posted(), (std::vector<std::string> {"application 'AdTx'", "application 'NTSc'", "application 'NTCr'"}));
    // The script result follows the host's answer: once a refusal is registered for this code, the
    // call that returned true above returns false.
    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(TVN::FourCharCode("NTSc"), refused);
    EXPECT_EQ(Eval("kod.project.addDefaultRollTitle()"), "false");

    // The path is handed over as it is, never to a shell; a template the host cannot read fails.
    std::string const path = "/no/such/template; rm -rf x.prtl";
    // The call must reach the host although it returns false; at(0) would throw if the path had
    // been turned down earlier.
    EXPECT_EQ(Eval("kod.project.addTitleTemplate('" + path + "')"), "false");
    EXPECT_EQ(
        host::HostLog::Instance().EntriesOf("NQL::ApplyTitleTemplate").at(0).args, std::vector<std::string> {path});
}

// Each default title is a title clip of its motion at the playhead, on the first video track
// above the lowest that has room there (a new one on top when none has), opened in the titler.
TEST_F(ProjectContentTest, DefaultTitlesArePlacedAtThePlayheadAndOpened)
{
    // The demo's title lies on Video 2 from 1 s to 4 s: a title at 0 s finds no room there.
    EXPECT_EQ(Eval("kod.project.sequence.setCTI(0); [kod.project.addDefaultTitle(), kod.project.inTitleMode(), "
                   "kod.project.activeTitler !== null].join()"),
        "true,true,true");
    // At 5 s the demo's title has ended, so the roll fits on Video 2, which is index 1. The crawl,
    // added at the same time, finds the roll there and goes one track higher.
    EXPECT_EQ(Eval("kod.project.sequence.setCTI(5); kod.project.addDefaultRollTitle()"), "true");
    EXPECT_EQ(Eval("kod.project.addDefaultCrawlTitle()"), "true");
    host::model::HostModel const& model = host::model::HostModel::Instance();
    host::model::ProjectState const& state = *model.Project();
    host::model::Sequence const& sequence = state.sequences.at(state.project.activeSequence);
    // The still title at 0 s and the crawl at 5 s share index 2, so the crawl adds no fourth
    // track.
    ASSERT_EQ(sequence.videoTracks.size(), 3u);
    struct Placed {
        std::size_t track;
        std::int64_t start;
        host::model::TitleMotion motion;
        char16_t const* text;
    } const expected[] = {
        {2, 0, host::model::TitleMotion::kStill, u"Title"},
        {1, 5 * kelmediatypes::kTicksPerSecond, host::model::TitleMotion::kRoll, u"Rolling Title"},
        {2, 5 * kelmediatypes::kTicksPerSecond, host::model::TitleMotion::kCrawl, u"Crawling Title"},
    };
    host::model::EntryId last = host::model::kNoEntry;
    // An item is recognised by its start tick and by having a child clip; the track's other items
    // are passed over. The rows stand in the order the titles were added, so `last` ends as the
    // crawl's clip, the one the titler should now have open.
    for (Placed const& p : expected) {
        host::model::MasterClip const* found = nullptr;
        for (host::model::EntryId id : state.tracks.at(sequence.videoTracks[p.track]).items) {
            host::model::TrackItem const& item = state.items.at(id);
            if (item.start == p.start && item.childClip)
                found = model.FindMasterClip(item.childClip->masterClip);
        }
        // A fatal check, because the lines below dereference the pointer.
        ASSERT_NE(found, nullptr) << p.track << " " << p.start;
        EXPECT_EQ(found->media.at(0).titleText, p.text);
        EXPECT_EQ(found->media.at(0).titleProperties.motion, p.motion);
        last = found->id;
    }
    // The session is dereferenced next, so the test stops here if the titler is closed.
    ASSERT_TRUE(host::TitlerHost::Instance().IsOpen());
    EXPECT_EQ(host::TitlerHost::Instance().Session()->clip, last);
    // Edited and closed, the crawl keeps its motion.
    EXPECT_EQ(Eval("kod.project.activeTitler.replaceText('Ticker') && kod.project.doneActiveTitler()"), "true");
    EXPECT_EQ(model.FindMasterClip(last)->media.at(0).titleText, u"Ticker");
    EXPECT_EQ(model.FindMasterClip(last)->media.at(0).titleProperties.motion, host::model::TitleMotion::kCrawl);

    // Without an active sequence there is nowhere to put a title.
    host::model::HostModel::Instance().Adjust(
        [](host::model::ProjectState& project) { project.project.activeSequence = host::model::kNoEntry; });
    EXPECT_EQ(Eval("kod.project.addDefaultTitle()"), "false");
}

TEST_F(ProjectContentTest, TemplateAndClipArtListsAreFilledByTheirCommands)
{
    EXPECT_EQ(Eval("kod.project.getDVDTemplateList().join('|')"), "Birthday|Holiday|Wedding");
    // Changing the content between two calls shows that the list is fetched anew. The posted
    // commands below agree: two template calls, two posts of 1909.
    host::HostContent::SetDVDTemplates({u"Travel"});
    EXPECT_EQ(Eval("kod.project.getDVDTemplateList().join('|')"), "Travel");
    EXPECT_EQ(Eval("kod.project.getClipArtsList().join('|')"), "Balloons|Star|Thought Bubble");
    EXPECT_EQ(Posted(),
        (std::vector<std::string> {"workspace manager 1909", "workspace manager 1909", "workspace manager 'SCac'"}));

    // Without a target the host writes nothing new; the record keeps what it had.
    host::HostContent::SetClipArts({u"Heart"});
    // The host's content now says Heart, but the command is refused and cannot write it. The old
    // list coming back shows that the script reads the record, not the content itself.
    TVN::Commander::SetTarget(nullptr);
    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(TVN::FourCharCode("SCac"), refused);
    EXPECT_EQ(Eval("kod.project.getClipArtsList().join('|')"), "Balloons|Star|Thought Bubble");
}

TEST_F(ProjectContentTest, ProjectSettingsAreTheSequencesEightTexts)
{
    // The script variable outlives this Eval, so the next one can look into the same array.
    EXPECT_EQ(Eval("var settings = kod.project.getProjectSettings(); settings.length"), "8");
    EXPECT_EQ(Eval("settings[0].indexOf('Editing Mode:') == 0 && /^Frame Width:[0-9]+$/.test(settings[2])"), "true");
    // This project has no sequences. The refresh is broadcast after the opening, so the script
    // asks about the new project, and the answer is an error rather than an empty list.
    host::SimulatedHost::OpenProjectText(R"({"format": "vn-project", "version": 1, "name": "Empty"})");
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject());
    EXPECT_EQ(Eval("kod.project.getProjectSettings()"), kBadArguments);
}

}  // namespace
}  // namespace objectmodeltest
