// Specifiers resolved against the registry: versions, locales, running instances,
// preferred applications and groups.
#include "RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace registry_test;

// The process's registry holds the given entries for the scope of a test.
struct Registry {
    Registry(std::initializer_list<const char*> entries, std::initializer_list<const char*> groups = {})
        : connector(new MemoryConnector()), installed(connector)
    {
        for (const char* entry : entries)
            connector->add(entry);
        for (const char* group : groups)
            connector->addGroup(group);
    }
    MemoryConnector* connector;
    InstalledConnector installed;
};

TEST(SpecifierResolution, FixUpChoosesTheBestRegisteredVersion)
{
    Locale locale("en_US");
    const struct {
        std::vector<const char*> entries;
        const char* text;
        const char* expected;
    } cases[] = {
        {{"app-1.0", "app-2.0", "app-2.5"}, "APP", "app-2.5"},
        {{"app-1.0", "app-2.0", "app-2.5"}, "app-2", "app-2.5"},
        {{"app-1.0", "app-2.0", "app-2.5"}, "app-2.0", "app-2.0"},
        {{"app-1.0", "app-2.0", "app-2.5"}, "app-3", "app-3"},
        {{"app-1.0", "app-2.0", "app-2.5"}, "app_3#thread", "app_3-2.5#thread"},
        {{"app-2.5", "app-2.0"}, "app", "app-2.5"},
        // Equal versions: the later entry, and a local one over another locale.
        {{"app-2.0-de", "app-2.0"}, "app-2.0", "app-2.0"},
        {{"app-2.0-de", "app-2.0-en_us"}, "app-2", "app-2.0-en_us"},
        {{"app-2.0-en_us", "app-2.0-de"}, "app-2", "app-2.0-en_us"},
        // A higher version in another locale beats a lower local one.
        {{"app-1.0-en_us", "app-2.0-de"}, "app", "app-2.0-de"},
        // A locale stops the version search; other names never match.
        {{"app-1.0"}, "app-fr", "app-fr"},
        {{"apple-1.0"}, "app", "app"},
        {{}, "app", "app"},
    };
    for (const auto& c : cases) {
        Registry registry({});
        for (const char* entry : c.entries)
            registry.connector->add(entry);
        EXPECT_EQ(str(Specifier(c.text, true)), c.expected) << c.text;
    }
}

TEST(SpecifierResolution, FixUpPrefersARunningInstanceThenThePreferredApplication)
{
    FakeEndpointServices services;
    services.ownName = "host-19.0";
    Registry registry({"app-1.0", "app-2.0", "app-2.5", "host-19.0"},
        {"qs/3/host-19.0", "qs/3/app-2.0", "qs/4/host-20.0", "qs/4/app-2.5"});

    // The preferred application of the own suite version comes first, ...
    EXPECT_EQ(str(Specifier("app", true)), "app-2.0");
    // ... unless the registry's own resolution is asked for, which takes a running one ...
    services.running = {"app-1.0#thread"};
    Specifier own("app", false);
    own.fixUp(false);
    EXPECT_EQ(str(own), "app-1.0");
    // ... or the best version.
    services.running.clear();
    Specifier best("app#x", false);
    best.fixUp(false);
    EXPECT_EQ(str(best), "app-2.5#x");

    // An own name without version asks the registry for its group without looping.
    services.ownName = "host";
    EXPECT_EQ(str(Specifier("app", true)), "app-2.5");
}

TEST(SpecifierResolution, SetVersionAndSetLocaleTakeRegisteredEntries)
{
    Locale locale("en_US");
    Registry registry({"app-1.0", "app-2.5", "app-3.0", "app-4.0-de", "app-5.0", "app-5.0-fr"});
    const struct {
        const char* text;
        const char* version;
        bool answer;
        const char* expected;
    } versions[] = {
        {"app", "-2.99", true, "app-2.5"},
        {"app_2#s", "-2.99", true, "app_2-2.5#s"},
        {"app", "3.0", true, "app-3.0"},
        {"app-1.0", "4.0", false, "app-1.0"},
        {"app-de", "4.0", true, "app-4.0-de"},
        {"app", "-0.5", false, "app"},
        {"other", "1.0", false, "other"},
    };
    for (const auto& c : versions) {
        Specifier specifier(c.text, false);
        EXPECT_EQ(specifier.setVersion(SoString(c.version)), c.answer) << c.text << " " << c.version;
        EXPECT_EQ(str(specifier), c.expected) << c.text << " " << c.version;
    }
    const struct {
        const char* text;
        const char* locale;
        bool answer;
        const char* expected;
    } locales[] = {
        {"app-5.0", "fr", true, "app-5.0"},  // the entry without locale comes first
        {"app-4.0", "de", true, "app-4.0-de"},
        {"app-4.0", "", false, "app-4.0"},
        {"app-9.0", "de", false, "app-9.0"},
    };
    for (const auto& c : locales) {
        Specifier specifier(c.text, false);
        EXPECT_EQ(specifier.setLocale(SoString(c.locale)), c.answer) << c.text << " " << c.locale;
        EXPECT_EQ(str(specifier), c.expected) << c.text << " " << c.locale;
    }
}

TEST(SpecifierResolution, InstalledPathGroupAndPreferredNeedTheRegistry)
{
    EXPECT_FALSE(Specifier("app-1.0", false).isInstalled());
    EXPECT_EQ(str(Specifier("app-1.0", false).getApplicationPath(nullptr)), "");

    FakeEndpointServices services;
    services.ownName = "host-19.0";
    Registry registry({"app-1.0", "app-2.0", "host-19.0"}, {"qs/2/app-1.0", "qs/3/app-2.0", "qs/3/host-19.0"});
    EXPECT_TRUE(Specifier("app-1.0#thread", false).isInstalled());
    EXPECT_FALSE(Specifier("app-9.0", false).isInstalled());
    EXPECT_FALSE(Specifier("", false).isInstalled());
    EXPECT_EQ(str(Specifier("app_2-1.0", false).getApplicationPath("ignored")), "/Applications/App.app");

    SoString groupVersion("stale");
    EXPECT_EQ(str(Specifier("app-2.0", false).group(&groupVersion)), "qs");
    EXPECT_EQ(str(groupVersion), "3");
    EXPECT_EQ(str(Specifier("host-19.0", false).preferred(SoString("app"), SoString())), "app-2.0");
    EXPECT_EQ(str(Specifier("host-19.0", false).preferred(SoString("zzz"), SoString("qs"))), "zzz");

    Specifier grouped("app", false);
    EXPECT_TRUE(grouped.setGroup(SoString("1")));
    EXPECT_EQ(str(grouped), "app-1.0");

    // Registrations go through the registry, which stores nothing for them here.
    EXPECT_FALSE(Specifier("app-1.0", false).registerApplication(SoString("/x.app"), nullptr, false));
    EXPECT_TRUE(Specifier("app-1.0", false).addToGroup(SoString("qs"), nullptr));

    services.context = false;
    EXPECT_EQ(str(Specifier("app-2.0", false).group(nullptr)), "");
    EXPECT_EQ(str(Specifier("host-19.0", false).preferred(SoString("app"), SoString())), "");
    EXPECT_FALSE(Specifier("app-1.0", false).addToGroup(SoString("qs"), nullptr));
}

TEST(SpecifierResolution, RunningMeansOwnNameLiveProcessOrAnsweredProbe)
{
    FakeEndpointServices services;
    Registry registry({"app-1.0", "tool-1.0"});
    EXPECT_FALSE(Specifier("", false).isRunning());
    EXPECT_TRUE(Specifier("host-1.0", false).isRunning());
    EXPECT_TRUE(services.probes.empty());

    services.running = {"app-1.0#thread", "tool-1.0#vdbg"};
    EXPECT_TRUE(Specifier("app-1.0", false).isRunning());
    EXPECT_TRUE(Specifier("tool-1.0#vdbg", false).isRunning());
    EXPECT_FALSE(Specifier("tool-1.0", false).isRunning());
    EXPECT_EQ(services.probes.back(), "tool-1.0");  // the thread endpoint, then the application itself

    // The recorded process id of this very process is alive.
    registry.connector->setProcessID(SoString("tool-1.0"), static_cast<unsigned long>(getpid()));
    EXPECT_TRUE(Specifier("tool-1.0", false).isRunning());
    // Without a context the process id is not asked.
    services.context = false;
    EXPECT_FALSE(Specifier("tool-1.0", false).isRunning());

    services.status = "BUSY";
    EXPECT_EQ(str(Specifier("tool-1.0", false).status()), "BUSY");
    // No ping stream: never busy.
    EXPECT_FALSE(Specifier("tool-1.0", false).isBusy());
}

}  // namespace
