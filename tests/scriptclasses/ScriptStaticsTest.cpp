#include "RegistryTestSupport.h"
#include "ScriptClassFixture.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkLiveObjectFactory.h"

namespace {

// Records the launches it is asked for instead of starting processes.
class LaunchRecorder : public registry_test::MemoryConnector {
public:
    LaunchRecorder() : MemoryConnector("tester-1.0") {}
    bool launchTarget(const VlObjects::SoString& target, const VlObjects::SoString&, bool foreground,
        VlObjects::TressilTalkContext*) override
    {
        launches.push_back(registry_test::str(target) + (foreground ? " front" : " back"));
        return true;
    }
    std::vector<std::string> launches;
};

class ScriptStaticsTest : public ScriptClassTest {
protected:
    // A process has its registry connector until its first shut-down: only the first test
    // of this program installs one.
    void installRegistry()
    {
        registry = new LaunchRecorder();
        for (char const* specifier : {"alpha-1.0-en_us", "alpha-2.0-en_us", "alpha-2.0-de_de", "alpha-x-en_us",
                 "beta-5.0", "beta-6.0-fr_fr", "gamma", "delta-abc", "delta-3.0"})
            registry->add(specifier);
        VlObjects::TressilTalkConnector::set(registry);
    }
    LaunchRecorder* registry = nullptr;
};

}  // namespace

TEST_F(ScriptStaticsTest, OwnIdentityFixedTextsAndTargets)
{
    installRegistry();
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
        {"TressilTalk.getGroupForSpecifier('a', 'b') === undefined", "true"},
        {"TressilTalk.getSpecifier('alpha', 0) === TressilTalk.getSpecifier('alpha')", "true"},
        {"TressilTalk.getSpecifier('nobody') === null", "true"},
        {"TressilTalk.getStatus().length > 0", "true"},
        {"TressilTalk.loadAppScript('../../etc/x')", "20"},
        {"typeof TressilTalk.__diagnostics__", "string"},
        {"TressilTalk.pump() === true || TressilTalk.pump() === false", "true"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(eval(c.expression), c.expected) << c.expression;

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
    for (auto const& c : targets)
        EXPECT_EQ(eval(std::string("TressilTalk.getTargets(") + c.arguments + ").join()"), c.expected) << c.arguments;

    // Only the exact word "background" keeps a launched application behind.
    EXPECT_EQ(eval("[TressilTalk.launch('beta-5.0', 'background'), TressilTalk.launch('beta-5.0', 'Background'),"
                   " TressilTalk.launch('beta-5.0')].join()"),
        "true,true,true");
    ASSERT_EQ(registry->launches.size(), 3u);
    EXPECT_EQ(registry->launches[0].substr(registry->launches[0].rfind(' ')), " back");
    EXPECT_EQ(registry->launches[1].substr(registry->launches[1].rfind(' ')), " front");
    EXPECT_EQ(registry->launches[2].substr(registry->launches[2].rfind(' ')), " front");
}

TEST_F(ScriptStaticsTest, ASecondRegistrationKeepsTheClassObject)
{
    auto* before = VlObjects::TressilTalkLiveObjectFactory::get();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(VlObjects::TressilTalkLiveObject::InitTerm::init(VlCore::String("other-2.0"), true));
    EXPECT_EQ(VlObjects::TressilTalkLiveObjectFactory::get(), before);
    EXPECT_EQ(eval("TressilTalk.appSpecifier"), "tester-1.0");
}

TEST_F(ScriptStaticsTest, ReceiveHookWithoutEngine)
{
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
    ASSERT_TRUE(VlObjects::TressilTalk::InitTerm::init(VlObjects::SoString("host-1.0"), true));
    EXPECT_TRUE(VlObjects::TressilTalkLiveObject::InitTerm::init(VlCore::String("host-1.0"), true));
    EXPECT_TRUE(VlObjects::TressilTalkLiveObject::InitTerm::exit());
    EXPECT_NE(VlObjects::TressilTalkLiveObjectFactory::get(), nullptr);
    EXPECT_NE(VlObjects::TressilTalk::getSharedContext(), nullptr);
    VlCore::LiveObject::removeFactory(VlCore::String("ProxyObject"));
    VlCore::LiveObject::removeFactory(VlCore::String("TressilTalk"));
    VlObjects::TressilTalk::InitTerm::exit();
    VlScript::InitTerm::exit();
    VlCore::InitTerm::exit();
}
