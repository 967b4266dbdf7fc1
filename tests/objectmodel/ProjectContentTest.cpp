#include "RootFixture.h"
#include "app/HostContent.h"
#include "base/Reactions.h"
#include "lt/AutomationMessages.h"
#include "kitvault/PresetLibrary.h"
#include "tvn/Command.h"
#include "tvn/Commander.h"

namespace objectmodeltest {
namespace {

class ProjectContentTest : public RootTest {
protected:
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
    host::PresetLibrary::Install(u"One", {{u"Frame Size", u"720x480"}});
    host::PresetLibrary::Install(u"Odd", {{u"", u"v"}, {u"k", u""}, {u"a,b", u"c:d"}});
    host::PresetLibrary::Install(u"Bare", {});
    struct Case {
        char const* name;
        char const* description;
    };
    Case const cases[] = {
        {"DV-NTSC", "Frame Size:720x480,Frame Rate:29.97,Pixel Aspect:0.9091,Fields:Lower First"},
        {"One", "Frame Size:720x480"},
        {"Odd", ":v,k:,a,b:c:d"},
        {"Bare", ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(std::string("kod.project.getPresetDescription('") + c.name + "')"), c.description) << c.name;
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("Kitvault::IPresetLoader::LoadPreset").front().args,
        (std::vector<std::string> {"DV-NTSC", "0"}));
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
    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(TVN::FourCharCode("NTSc"), refused);
    EXPECT_EQ(Eval("kod.project.addDefaultRollTitle()"), "false");

    // The path is handed over as it is, never to a shell; the script is told true either way.
    std::string const path = "/no/such/template; rm -rf x.prtl";
    EXPECT_EQ(Eval("kod.project.addTitleTemplate('" + path + "')"), "true");
    EXPECT_EQ(
        host::HostLog::Instance().EntriesOf("NQL::ApplyTitleTemplate").at(0).args, std::vector<std::string> {path});
}

TEST_F(ProjectContentTest, TemplateAndClipArtListsAreFilledByTheirCommands)
{
    EXPECT_EQ(Eval("kod.project.getDVDTemplateList().join('|')"), "Birthday|Holiday|Wedding");
    host::HostContent::SetDVDTemplates({u"Travel"});
    EXPECT_EQ(Eval("kod.project.getDVDTemplateList().join('|')"), "Travel");
    EXPECT_EQ(Eval("kod.project.getClipArtsList().join('|')"), "Balloons|Star|Thought Bubble");
    EXPECT_EQ(Posted(),
        (std::vector<std::string> {"workspace manager 1909", "workspace manager 1909", "workspace manager 'SCac'"}));

    // Without a target the host writes nothing new; the record keeps what it had.
    host::HostContent::SetClipArts({u"Heart"});
    TVN::Commander::SetTarget(nullptr);
    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(TVN::FourCharCode("SCac"), refused);
    EXPECT_EQ(Eval("kod.project.getClipArtsList().join('|')"), "Balloons|Star|Thought Bubble");
}

TEST_F(ProjectContentTest, ProjectSettingsAreTheSequencesEightTexts)
{
    EXPECT_EQ(Eval("var settings = kod.project.getProjectSettings(); settings.length"), "8");
    EXPECT_EQ(Eval("settings[0].indexOf('Editing Mode:') == 0 && /^Frame Width:[0-9]+$/.test(settings[2])"), "true");
    host::SimulatedHost::OpenProjectText(R"({"format": "vn-project", "version": 1, "name": "Empty"})");
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject());
    EXPECT_EQ(Eval("kod.project.getProjectSettings()"), kBadArguments);
}

}  // namespace
}  // namespace objectmodeltest
