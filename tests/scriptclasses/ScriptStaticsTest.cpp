/*
 * Evaluates the static members of the script class TressilTalk as script text and compares the
 * results as strings. An in-memory registry with a fixed list of applications is set as the
 * connector first, so that target lists, lookups, launches and pings answer from known data. The
 * tables run top to bottom in one engine, so a case can see what an earlier one changed. The last
 * test does without the fixture: it brings the layers up and down itself, because it needs the
 * messaging layer running before the classes are registered.
 */
#include "RegistryTestSupport.h"
#include "ScriptClassFixture.h"
#include "TressilTalkConstants.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkLiveObjectFactory.h"

namespace {

// Records the launches it is asked for instead of starting processes.
class LaunchRecorder : public registry_test::MemoryConnector {
public:
    // This is the specifier that the tests expect back from TressilTalk.appSpecifier and use as
    // the target of messages to the own application.
    LaunchRecorder() : MemoryConnector("tester-1.0") {}
    bool launchTarget(const VlObjects::SoString& target, const VlObjects::SoString&, bool foreground,
        VlObjects::TressilTalkContext*) override
    {
        // The word after the last space tells front from back, so a test can cut it off with
        // rfind(' ') whatever the target text before it looks like.
        launches.push_back(registry_test::str(target) + (foreground ? " front" : " back"));
        return true;
    }
    // One entry per call in call order; the launch test reads them by index.
    std::vector<std::string> launches;
};

class ScriptStaticsTest : public ScriptClassTest {
protected:
    // The registry goes with the shut-down at the end of each test.
    void installRegistry()
    {
        // The fixture only borrows this pointer and does not delete it, so it must not be used
        // after the shut-down.
        registry = new LaunchRecorder();
        // The order matters, since the code below picks records by index. The list mixes several
        // versions and locales of one name, versions that are not numbers (x, abc) and a name with
        // no version at all (gamma), which the target lists leave out.
        for (char const* specifier : {"alpha-1.0-en_us", "alpha-2.0-en_us", "alpha-2.0-de_de", "alpha-x-en_us",
                 "beta-5.0", "beta-6.0-fr_fr", "gamma", "delta-abc", "delta-3.0"})
            registry->add(specifier);
        // Index 1 is alpha-2.0-en_us and index 4 further down is beta-5.0. A specifier inserted
        // before them would give these paths and flags to another application.
        VlObjects::TRConnectorAppInfo& alpha = registry->records[1];
        alpha.mPath.assign("/Applications/Alpha 2.app");
        alpha.mSupportsVDBG = true;
        alpha.mOMVDictionary.assign("alpha-dictionary");
        registry->records[4].mPath.assign("/Applications/Beta 5.app");
        // An entry reads group/version/application. Version 2 of qs thus pairs alpha-1.0 with
        // beta-5.0, and version 3 pairs alpha-2.0 with beta-6.0.
        for (char const* entry : {"qs/2/alpha-1.0", "qs/2/beta-5.0", "qs/3/alpha-2.0", "qs/3/beta-6.0"})
            registry->addGroup(entry);
        // Set last, with the records complete: once the registry has been read, an added
        // application stays unseen until updateConnectorCache runs.
        VlObjects::TressilTalkConnector::set(registry);
    }
    // Null until installRegistry has run, so a test must call that before it uses the pointer.
    LaunchRecorder* registry = nullptr;
};

}  // namespace

TEST_F(ScriptStaticsTest, OwnIdentityFixedTextsAndTargets)
{
    installRegistry();
    // Joining several values into one text lets one row check them all. In a join, null and
    // undefined both turn into empty text, which is why getDisplayName has a further row that
    // compares with === null. The pump row expects false because no message has been sent yet.
    struct {
        char const* expression;
        char const* expected;
    } const cases[] = {
        {"TressilTalk.__version__", "2.0"},
        {"TressilTalk.__vgversion__", "4.5.6"},
        {"TressilTalk.appSpecifier", "tester-1.0"},
        {"[TressilTalk.appName, TressilTalk.appVersion, TressilTalk.appLocale, TressilTalk.appInstance].join('|')",
            "tester|1.0||"},
        {"TressilTalk.pendingResponses", "0"},
        {"[TressilTalk.__log__, (TressilTalk.__log__ = true, TressilTalk.__log__)].join()", "false,true"},
        {"[TressilTalk.isRunning('tester-1.0'), TressilTalk.isRunning('nobody-1.0')].join()", "true,false"},
        {"[TressilTalk.isInstalled('alpha-1.0-en_us'), TressilTalk.isInstalled('nobody-1.0')].join()", "true,false"},
        {"[TressilTalk.getDisplayName(), TressilTalk.getDisplayName('undefined')].join()", ","},
        {"TressilTalk.getDisplayName() === null", "true"},
        {"TressilTalk.loadAppScript('../../etc/x')", "20"},
        {"TressilTalk.pump()", "false"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(eval(c.expression), c.expected) << c.expression;

    // A message to itself gives the pump work once it has come in.
    ASSERT_EQ(eval("var m = new TressilTalk(); m.target = 'tester-1.0'; m.body = '0'; m.send()"), "true");
    // The message arrives at its own pace, so the loop pumps every 5 ms until one call reports
    // work or eight seconds are over. The last answer is kept for the check after the loop, so
    // running out of time shows as a failed comparison.
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    std::string pumped;
    while ((pumped = eval("TressilTalk.pump()")) != "true" && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(pumped, "true");

    // No version gives bare names, null the best version of each name, and a negative number an
    // upper limit. With -5, beta-5.0 stays and beta-6.0 goes; with -1.5, alpha-1.0 stays and
    // alpha-2.0 and delta-3.0 go, while the versions x and abc pass either limit. A second
    // argument adds the locale to the results, and its case does not matter. With null, null the
    // best version is taken per locale, so beta-5.0, which has none, appears beside
    // beta-6.0-fr_fr.
    struct {
        char const* arguments;
        char const* expected;
    } const targets[] = {
        {"", "alpha,beta,delta"},
        {"null", "alpha-2.0,beta-6.0,delta-abc"},
        {"-5", "alpha-1.0,alpha-2.0,alpha-x,beta-5.0,delta-abc,delta-3.0"},
        {"2", "alpha-2.0"},
        {"0, 'EN_US'", "alpha-1.0-en_us,alpha-2.0-en_us,alpha-x-en_us"},
        {"0, 'en_us'", "alpha-1.0-en_us,alpha-2.0-en_us,alpha-x-en_us"},
        {"null, null", "alpha-2.0-en_us,alpha-2.0-de_de,beta-5.0,beta-6.0-fr_fr,delta-abc"},
        {"undefined, 'fr_fr'", "beta-6.0-fr_fr"},
        {"-1.5, null", "alpha-1.0-en_us,alpha-x-en_us,delta-abc"},
    };
    // The arguments are pasted into the call as script text, so the empty row is a call without
    // arguments, which differs from passing null.
    for (auto const& c : targets)
        EXPECT_EQ(eval(std::string("TressilTalk.getTargets(") + c.arguments + ").join()"), c.expected) << c.arguments;

    // Only the exact word "background" keeps a launched application behind.
    EXPECT_EQ(eval("[TressilTalk.launch('beta-5.0', 'background'), TressilTalk.launch('beta-5.0', 'Background'),"
                   " TressilTalk.launch('beta-5.0')].join()"),
        "true,true,true");
    // Stops the test here if a launch is missing, because the lines below index the list up to 2.
    ASSERT_EQ(registry->launches.size(), 3u);
    EXPECT_EQ(registry->launches[0].substr(registry->launches[0].rfind(' ')), " back");
    EXPECT_EQ(registry->launches[1].substr(registry->launches[1].rfind(' ')), " front");
    EXPECT_EQ(registry->launches[2].substr(registry->launches[2].rfind(' ')), " front");
}

TEST_F(ScriptStaticsTest, RegistryQueriesAndPings)
{
    // Held in a local variable so that it lasts for the whole test. Rows that name no locale
    // expect alpha-2.0-en_us, although alpha 2.0 is registered for de_de as well.
    registry_test::Locale locale("en_US");
    installRegistry();
    using namespace TressilTalkData;
    // The group rows can be traced through the entries of installRegistry: alpha-1.0 is in qs/2,
    // and the beta of qs/2 is beta-5.0, so that is its preferred partner. Calls with too few
    // arguments give undefined, whereas getSpecifier gives null when nothing matches. Those rows
    // compare with === so that the two are told apart.
    struct {
        char const* expression;
        char const* expected;
    } const cases[] = {
        // The group with its highest version lists the application: "group/version".
        {"TressilTalk.getGroupForSpecifier('alpha-1.0-en_us')", "qs/2"},
        {"TressilTalk.getGroupForSpecifier('alpha')", "qs/3"},
        {"TressilTalk.getGroupForSpecifier('gamma')", ""},
        {"TressilTalk.getGroupForSpecifier('a', 'b') === undefined", "true"},
        {"TressilTalk.getSpecifierForGroup('beta', 'qs', '2')", "beta-5.0"},
        {"TressilTalk.getSpecifierForGroup('alpha', 'qs', '3')", "alpha-2.0-en_us"},
        {"TressilTalk.getSpecifierForGroup('beta', 'qs') === undefined", "true"},
        // The target's version that goes with the sender's version of the group.
        {"TressilTalk.getPreferredApp('alpha-1.0', 'beta', 'qs')", "beta-5.0"},
        {"TressilTalk.getPreferredApp('alpha-2.0', 'beta', 'qs')", "beta-6.0-fr_fr"},
        {"TressilTalk.getPreferredApp('alpha-2.0', 'beta') === undefined", "true"},
        {"TressilTalk.getPreferredApp('alpha-2.0', '', 'qs') === undefined", "true"},
        {"TressilTalk.getAppPath('beta-5.0')", "/Applications/Beta 5.app"},
        {"TressilTalk.getAppPath('alpha-2')", "/Applications/Alpha 2.app"},
        {"TressilTalk.getAppPath('nobody')", ""},
        // Version 0 or none: the best installed one, in the user's locale where there is one.
        {"TressilTalk.getSpecifier('alpha')", "alpha-2.0-en_us"},
        {"TressilTalk.getSpecifier('alpha', 0)", "alpha-2.0-en_us"},
        {"TressilTalk.getSpecifier('alpha', 1)", "alpha-1.0-en_us"},
        {"TressilTalk.getSpecifier('alpha', 2, 'de_de')", "alpha-2.0-de_de"},
        {"TressilTalk.getSpecifier('beta')", "beta-6.0-fr_fr"},
        {"TressilTalk.getSpecifier('alpha', 3) === null", "true"},
        {"TressilTalk.getSpecifier('alpha', 1, 'de_de') === null", "true"},
        {"TressilTalk.getSpecifier('nobody') === null", "true"},
        {"TressilTalk.supportsVDBG('alpha-2.0')", "true"},
        {"TressilTalk.supportsVDBG('beta-5.0')", "false"},
        {"TressilTalk.supportsVDBG('nobody')", "false"},
        {"TressilTalk.getOMVDictionaryType('alpha-2.0-en_us')", "alpha-dictionary"},
        {"TressilTalk.getOMVDictionaryType('beta-5.0')", "none"},
        {"TressilTalk.getOMVDictionaryType('nobody')", ""},
        // Pings of the own application answer from its thread's table.
        {"TressilTalk.ping()", kPingIdle},
        {"TressilTalk.ping('tester-1.0', 'ECHO_REQUEST')", kPingEchoResponse},
        {"TressilTalk.ping('tester-1.0', 'NOKEY')", kPingUndefined},
        {"TressilTalk.ping('nobody-1.0')", kPingIsNotInstalled},
        {"TressilTalk.appStatus", kPingIdle},
        {"TressilTalk.getStatus()", kPingIdle},
        {"TressilTalk.getStatus('nobody-1.0')", kPingIsNotInstalled},
        {"TressilTalk.getInfo('tester-1.0', 'context').split('\\n').slice(0, 3).join('|')",
            "/tester-1.0;1;tester-1.0;IDLE;|/tester-1.0/context;1;Info;;|/tester-1.0/context/name;0;Name;tester-1.0;"},
        {"TressilTalk.getInfo('tester-1.0', 'thread').split('\\n').slice(0, 2).join('|')",
            "/tester-1.0;1;tester-1.0;IDLE;|/tester-1.0/thread;1;Thread;tester-1.0#thread;"},
        {"TressilTalk.getInfo('tester-1.0', 'thread').indexOf('/context')", "-1"},
        {"TressilTalk.getInfo(undefined, 'context').split('\\n')[0]", "/tester-1.0;1;tester-1.0;IDLE;"},
        {"TressilTalk.getInfo('nobody-1.0')", kPingIsNotInstalled},
        // The diagnostics tree as text: the own context, its thread and the registry.
        {"TressilTalk.__diagnostics__.indexOf('TressilTalk Diagnostics\\n')", "0"},
        {"TressilTalk.__diagnostics__.indexOf('\\tName = tester-1.0\\n') > 0", "true"},
        {"TressilTalk.__diagnostics__.indexOf('\\tThread: tester-1.0#thread\\n') > 0", "true"},
        {"TressilTalk.__diagnostics__.indexOf('Connector = memory') > 0", "true"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(eval(c.expression), c.expected) << c.expression;

    // An application registered after the registry was read shows after the cache update.
    registry->add("epsilon-1.0");
    // This false answer is needed as proof that the lookup goes through a cache; without it, the
    // true answer below would say nothing about the update.
    EXPECT_EQ(eval("TressilTalk.isInstalled('epsilon-1.0')"), "false");
    EXPECT_EQ(eval("TressilTalk.updateConnectorCache(false) === undefined"), "true");
    EXPECT_EQ(eval("TressilTalk.isInstalled('epsilon-1.0')"), "true");
}

TEST_F(ScriptStaticsTest, ASecondRegistrationKeepsTheClassObject)
{
    auto* before = VlObjects::TressilTalkLiveObjectFactory::get();
    // Without this check the comparison below would also hold for two null pointers.
    ASSERT_NE(before, nullptr);
    // The fixture has already registered the classes, so this call reports success but changes
    // nothing: the class object stays the same and the new name other-2.0 is not taken over.
    EXPECT_TRUE(VlObjects::TressilTalkLiveObject::InitTerm::init(VlCore::String("other-2.0"), true));
    EXPECT_EQ(VlObjects::TressilTalkLiveObjectFactory::get(), before);
    EXPECT_EQ(eval("TressilTalk.appSpecifier"), "tester-1.0");
}

TEST_F(ScriptStaticsTest, ReceiveHookWithoutEngine)
{
    // With no engine to pass the message to, the handler must return code 32 instead of using the
    // null pointer.
    VlObjects::TressilTalkLiveObject::VorlangHandler handler(nullptr);
    VlObjects::SoString text;
    EXPECT_EQ(handler.onReceive(VlCore::Array(), &text), 32);
}

// When the messaging layer was up before the classes were registered, removing the classes
// leaves both alone.
TEST(ScriptClassRegistration, ExitAfterFindingARunningLayerDoesNothing)
{
    ASSERT_TRUE(VlCore::InitTerm::init());
    ASSERT_TRUE(VlScript::InitTerm::init());
    // Starting the messaging layer here, before the registration, is what the test depends on: the
    // init below then finds it running, and the matching exit leaves it to its owner.
    ASSERT_TRUE(VlObjects::TressilTalk::InitTerm::init(VlObjects::SoString("host-1.0"), true));
    EXPECT_TRUE(VlObjects::TressilTalkLiveObject::InitTerm::init(VlCore::String("host-1.0"), true));
    EXPECT_TRUE(VlObjects::TressilTalkLiveObject::InitTerm::exit());
    EXPECT_NE(VlObjects::TressilTalkLiveObjectFactory::get(), nullptr);
    EXPECT_NE(VlObjects::TressilTalk::getSharedContext(), nullptr);
    // The class objects are still registered after that exit, so the test removes both by name
    // before it shuts down the layers they rest on, in the reverse order of their start.
    VlCore::LiveObject::removeFactory(VlCore::String("ProxyObject"));
    VlCore::LiveObject::removeFactory(VlCore::String("TressilTalk"));
    VlObjects::TressilTalk::InitTerm::exit();
    VlScript::InitTerm::exit();
    VlCore::InitTerm::exit();
}
