#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryAPI.h"
#include "EntryApiFixture.h"
#include "PeerQueries.h"
#include "TressilTalk.h"
#include "TressilTalkSpecifier.h"
#include "VlScript/Engine.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/TypeKeys.h"

namespace entrytest {
namespace {

using kelcore::utility::UTF8to16;
namespace actions = LT::ScriptActions;

// Gives the first argument of each logged call of that name, in the order of the calls. A logged
// call without arguments makes at(0) throw, which fails the test.
std::vector<std::string> KeysOf(char const* call)
{
    std::vector<std::string> keys;
    for (host::HostLog::Entry const& entry : host::HostLog::Instance().EntriesOf(call))
        keys.push_back(entry.args.at(0));
    return keys;
}

// The whole literal, NULs included.
template <std::size_t N>
std::string Bytes(char const (&text)[N])
{
    // N counts the literal's closing NUL, which is left off: "a\0b" has N = 4 and gives 3 bytes.
    // Without the explicit length the string would end at the first NUL inside.
    return std::string(text, N - 1);
}

// The order counts, since the logged additions and deletions are both compared with this list as a
// sequence.
std::vector<std::string> const kRecordKeys = {"DVDTemplatesList", "ClipArtsList", "ViewStationMap", "VSTemplateList"};

TEST_F(EntryApiTest, ScriptsRunOnlyBetweenInitializeAndTerminate)
{
    std::string const file = folder.Write("ran.js", "var ran = 'file';");
    auto const run = [&] {
        // A braced list is evaluated from left to right, so the text runs before the file and
        // `ran` ends as 'file' when both have run.
        return std::vector<kelcore::Result> {
            Run("var ran = 'text';"), VN::RunScript(VN::CreateFileScriptObject(UTF8to16(file), {}))};
    };
    std::vector<kelcore::Result> const notStarted = {VN::kResult_NotInitialized, VN::kResult_NotInitialized};
    std::vector<kelcore::Result> const started = {VN::kResult_Success, VN::kResult_Success};

    EXPECT_EQ(run(), notStarted);
    VN::Initialize();
    EXPECT_EQ(run(), started);
    EXPECT_EQ(Eval("ran"), "file");
    VN::Terminate();
    EXPECT_EQ(run(), notStarted);
    EXPECT_FALSE(VlCore::InitTerm::isInitialized());
    VN::Terminate();  // a second one finds nothing to do

    // A new start-up begins from the beginning, with a fresh engine.
    VN::Initialize();
    // The global set by the earlier runs is gone, which shows that the engine is a new one and not
    // the old one kept under its name.
    EXPECT_EQ(Eval("typeof ran"), "undefined");
    EXPECT_EQ(run(), started);
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(EntryApiTest, ASecondInitializeKeepsTheEngineAndTheEndpoint)
{
    VN::Initialize();
    VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
    ASSERT_NE(engine, nullptr);
    VlObjects::TressilTalk* const endpoint = VlObjects::TressilTalk::get(nullptr);
    ASSERT_NE(endpoint, nullptr);
    // The global lives in the engine's own state, so reading it after the second Initialize shows
    // that this state was kept along with the pointer.
    EXPECT_EQ(Run("var marker = 7;"), VN::kResult_Success);

    VN::Initialize();
    EXPECT_EQ(VlScript::Engine::getAll(), std::vector<VlScript::Engine*> {engine});
    EXPECT_EQ(VlObjects::TressilTalk::get(nullptr), endpoint);
    EXPECT_EQ(Eval("marker"), "7");
    // The log was not cleared in between, so a second Initialize that told the host again would
    // make this 2.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::SetIsSRDInstalled").size(), 1u);
}

TEST_F(EntryApiTest, TheHostsEndpointIsNamedAfterTheHostVersionAndIsUpWhileStarted)
{
    // Two rounds in one process show that the name is made from the version at each start-up and
    // not kept from the first.
    for (std::string const version : {kVersion, "9.1"}) {
        host::HostLog::Instance().Clear();
        KWX::SetApplicationVersion(version);
        std::string const name = "korvenadristel-" + version;
        VN::Initialize();
        VlObjects::TressilTalk* const endpoint = VlObjects::TressilTalk::get(nullptr);
        ASSERT_NE(endpoint, nullptr) << version;
        EXPECT_EQ(std::string(endpoint->getAppName().text()), name);
        EXPECT_TRUE(VlObjects::TressilTalk::Specifier(name.c_str(), true).isRunning()) << version;
        EXPECT_EQ(Eval("typeof TressilTalk.onReceive"), "function") << version;
        // The installed flags of the two siblings were told to the host, in order.
        std::vector<std::string> calls;
        // The whole log is compared, so any further logged host call during start-up would fail
        // the check as well.
        for (host::HostLog::Entry const& entry : host::HostLog::Instance().Entries())
            calls.push_back(entry.ToString());
        EXPECT_EQ(
            calls, (std::vector<std::string> {"LT::SetIsSRDInstalled(false)", "LT::SetIsSRDEditorInstalled(false)"}));
        VN::Terminate();
        EXPECT_EQ(VlObjects::TressilTalk::get(nullptr), nullptr) << version;
    }
}

TEST_F(EntryApiTest, AFileThatIsNotThereOrCannotBeReadRunsNothingAndShowsNoBox)
{
    VN::Initialize();
    struct Case {
        char const* name;
        std::string path;
    };
    // The three paths fail at different points: nothing is there, a folder is there, or the file
    // opens but gives no bytes. On Linux, reading the last one from offset 0 reaches unmapped
    // memory and fails.
    std::vector<Case> const cases = {
        {"missing", folder.Path() + "/none.js"},
        {"a folder", folder.Path()},
        {"exists, every read fails", "/proc/self/mem"},
    };
    for (Case const& c : cases) {
        VN::ScriptObject const script = VN::CreateFileScriptObject(UTF8to16(c.path), {});
        // The same script object runs twice, since a failed run must neither use it up nor change
        // the next result.
        for (int run = 0; run < 2; ++run)
            EXPECT_EQ(VN::RunScript(script), VN::kResult_ScriptFileMissing) << c.name << ", run " << run;
    }
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(EntryApiTest, AFailingScriptShowsOneBoxWithItsFullTextAndTheNextRunIsClean)
{
    VN::Initialize();
    std::string const bad = "var = ;";
    EXPECT_EQ(Run(bad), VN::kResult_ScriptFailed);
    std::vector<host::HostLog::Entry> const boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
    EXPECT_FALSE(engine->getLastError().isError());
    // The run has already cleared its error, so the same text is evaluated again on the raw engine
    // to get the expected message; that error is then cleared by hand.
    engine->evaluate(VlCore::String(bad), nullptr, 0);
    std::string const fullText = engine->getLastError().getFullText().encode();
    engine->clearError();
    EXPECT_EQ(
        boxes[0].args, (std::vector<std::string> {fullText, "Script Execution Error", "1", "128", "0", "", "", ""}));
    EXPECT_NE(fullText.find("SyntaxError"), std::string::npos) << fullText;

    EXPECT_EQ(Run("var after = 1;"), VN::kResult_Success);
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

TEST_F(EntryApiTest, TheTextRunsUpToItsFirstNulWithTheArgumentsPutIn)
{
    VN::Initialize();
    // Arguments are put in as source text, not as values. With these two the script reads 'café' +
    // '-' + 6*7, which gives "café-42"; if the part after the NUL ran too, `joined` would be
    // 'past'.
    std::string const file = folder.Write("args.js", Bytes("var joined = '%1' + '-' + %2;\0joined = 'past';"));
    EXPECT_EQ(VN::RunScript(VN::CreateFileScriptObject(UTF8to16(file), {u"caf\u00E9", u"6*7"})), VN::kResult_Success);
    EXPECT_EQ(Eval("joined"), "caf\xC3\xA9-42");

    // What follows the NUL here is not even valid syntax, so merely parsing it would make the run
    // fail.
    EXPECT_EQ(Run(Bytes("var seen = '%1';\0seen = 'after'; = ="), {"before"}), VN::kResult_Success);
    EXPECT_EQ(Eval("seen"), "before");
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(EntryApiTest, KodAndTheRecordsExistFromSetDebuggerToTerminate)
{
    VN::SetDebugger();  // before Initialize: nothing
    EXPECT_TRUE(KeysOf("LT::ScriptActions::AutomationDataRepository::AddItem").empty());
    VN::Initialize();
    EXPECT_EQ(Eval("typeof kod"), "undefined");
    EXPECT_FALSE(actions::GetAutomationDataRepository());

    VN::SetDebugger();
    EXPECT_EQ(Eval("typeof kod"), "object");
    // The throw turns a missing `kod` into a failed run. `heldRoot` keeps this object so that the
    // later `===` can tell whether a second SetDebugger replaced it.
    EXPECT_EQ(Run("var heldRoot = kod; if (typeof kod != 'object') throw new Error('no kod');"), VN::kResult_Success);
    EXPECT_EQ(KeysOf("LT::ScriptActions::AutomationDataRepository::AddItem"), kRecordKeys);
    // This reference is held past Terminate, when GetAutomationDataRepository() gives nothing, so
    // that the repository can still be asked whether its records are gone.
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    ASSERT_TRUE(repository);
    for (std::string const& key : kRecordKeys)
        EXPECT_TRUE(repository->GetItem(UTF8to16(key))) << key;

    VN::SetDebugger();  // a second one changes nothing
    EXPECT_EQ(Eval("kod === heldRoot"), "true");
    EXPECT_EQ(KeysOf("LT::ScriptActions::AutomationDataRepository::AddItem").size(), 4u);

    VN::Terminate();
    EXPECT_EQ(KeysOf("LT::ScriptActions::AutomationDataRepository::DeleteItem"), kRecordKeys);
    for (std::string const& key : kRecordKeys)
        EXPECT_FALSE(repository->GetItem(UTF8to16(key))) << key;
    EXPECT_FALSE(actions::GetAutomationDataRepository());
    EXPECT_TRUE(kelcore::debug::ContractViolations().empty());

    // The next start-up has no `kod` until its own SetDebugger.
    VN::Initialize();
    EXPECT_EQ(Eval("typeof kod"), "undefined");
    VN::SetDebugger();
    EXPECT_EQ(Eval("typeof kod"), "object");
}

TEST_F(EntryApiTest, PeersThatAreNotThereAreNeitherRunningNorInstalled)
{
    // The first pass asks before any start-up and the second after Initialize; the answers must be
    // the same, so these queries do not need a running library.
    for (int started = 0; started < 2; ++started) {
        if (started)
            VN::Initialize();
        EXPECT_FALSE(VN::IsSRDHoardexRunning()) << started;
        EXPECT_FALSE(VN::IsSRDEditorRunning()) << started;
        EXPECT_FALSE(VN::IsSRDLauncherRunning()) << started;
        EXPECT_FALSE(VN::IsKODWelcomeScreenRunning()) << started;
        EXPECT_FALSE(VN::IsMVRRunning()) << started;
        EXPECT_EQ(VN::GetDHAppPathViaTR(), u"") << started;
    }
}

}  // namespace
}  // namespace entrytest
