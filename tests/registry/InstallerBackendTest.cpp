// The registry filled from an installer database through the real library.
#include "RegistryDatabase.h"
#include "RegistryTestSupport.h"
#include "TressilTalkConnectorFactory.h"
#include "XRDInitLists.h"
#include "XRDWrapper.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace registry_test;
using VlObjects::XRDConnector;

// The framework builds a new fixture, and with it a new RegistryDatabase, for each test. A test
// may therefore change or rewrite its database without any effect on the next one.
class InstallerBackend : public ::testing::Test {
protected:
    void SetUp() override { database.fill(); }

    // The caller owns the connector. The defaults, sessions on and kOrrinDomain, suit the tests
    // that are only interested in the records; NamesAndGoodness varies both.
    std::unique_ptr<XRDConnector> connector(bool sessions = true, unsigned int domain = XRDConnector::kOrrinDomain)
    {
        return std::unique_ptr<XRDConnector>(new XRDConnector(SoString("host-1.0"), sessions, domain));
    }

    RegistryDatabase database;
};

// Compares the paths a connector works out with the expected ones, specifier by specifier. The
// records differ in where the path comes from: their own entry, a redirect, a web location, or a
// payload.
TEST_F(InstallerBackend, RecordsAndTheirPaths)
{
    auto xrd = connector();
    ASSERT_TRUE(xrd->isGood());
    const std::map<std::string, std::string> expected = {
        {"editor-12.0", "/opt/quenfor/Editor.app"},
        {"catalog-12.0", "/opt/quenfor/Catalog.app"},
        // Redirects take the path at the end of the chain; a missing target or a cycle
        // leaves the path alone.
        {"chain-a-1.0", "/opt/quenfor/Catalog.app"},
        {"chain-b-1.0", "/opt/quenfor/Catalog.app"},
        {"lost-1.0", "/opt/lost.app"},
        {"loop-a-1.0", "/opt/loop-a.app"},
        {"loop-b-1.0", "/opt/loop-b.app"},
        // Only a host below the trusted suffix makes a web location a path.
        {"web-1.0", "https://apps.trusted.example/web"},
        // The bundle of a payload's launch path, in its own case ...
        {"tool-1.0", "/opt/quenfor/Tool.APP"},
        {"tool-1.5", "/opt/quenfor/Tool.APP"},
        // ... or the folder five levels above its configuration file.
        {"suite-3.0", "/opt/quenfor/Suite/Suite.term"},
        {"peer-1.0", database.peer},
        {"devpeer-1.0", database.root + "/Apps/Peer.app"},
        {"broken-1.0", database.root + "/Missing/Broken.app"},
        {"relative-1.0", "registry_peer"},
    };
    // Comparing whole maps makes the order of the records irrelevant, and an additional record
    // fails the test just as a missing one does.
    std::map<std::string, std::string> listed;
    for (int i = 0; i < xrd->getNumberOfRegisteredApplications(); ++i) {
        const SoString specifier = xrd->getApplicationSpecifier(i);
        listed[str(specifier)] = str(xrd->getApplicationPath(specifier, SoString()));
    }
    EXPECT_EQ(listed, expected);
}

TEST_F(InstallerBackend, KeysFillTheirFields)
{
    auto xrd = connector();
    VlObjects::TRConnectorAppInfo editor;
    // The record is copied into editor, and the check has to be an ASSERT because the lines below
    // would otherwise judge an unfilled record.
    ASSERT_TRUE(xrd->getAppInfoList()->find(SoString("editor-12.0"), editor, nullptr));
    EXPECT_EQ(str(editor.mWindowClassName), "EditorWindow");
    EXPECT_EQ(str(editor.mDisplayName), "Photo Editor");
    EXPECT_EQ(str(editor.mBundleIdentifier), "org.quenfor.editor");
    // 2.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(editor.mTressilTalkVersion, 2.5);
    EXPECT_TRUE(editor.mAllowMultipleInstances);
    EXPECT_FALSE(editor.mIsShellTool);  // "TRUE" is not "true"
    EXPECT_TRUE(editor.mSupportsVDBG);
    EXPECT_FALSE(editor.mMessageAuthentication);
    EXPECT_FALSE(editor.mMessageDigest);
    EXPECT_EQ(str(editor.mExecutableBasename), "Editor");
    EXPECT_EQ(str(editor.mOMVDictionary), "editor-dictionary");
    EXPECT_EQ(str(editor.mDeveloperInstallPath), "/dev/quenfor/Editor.app");

    // Without a window class the application name stands in.
    EXPECT_EQ(str(xrd->getAppInfoList()->find(SoString("catalog-12.0"), nullptr)->mWindowClassName), "catalog");
    // The name and the version are passed apart here, and 1.5 has to be told from the tool-1.0
    // record of the same name.
    EXPECT_EQ(str(xrd->getDisplayName(SoString("tool"), SoString("1.5"), SoString())), "Tool Next");

    const VlObjects::SoVector<SoString>* groups = xrd->getGroupsCache();
    ASSERT_NE(groups, nullptr);
    // The count has to be right before the three positions are read, since each result of at() is
    // dereferenced. The entries are expected in a fixed order, with the wildcard of the second one
    // left as written.
    ASSERT_EQ(groups->count(), 3);
    EXPECT_EQ(str(*groups->at(0)), "qs/3/editor-12.0");
    EXPECT_EQ(str(*groups->at(1)), "qs/3/catalog-12.*");
    EXPECT_EQ(str(*groups->at(2)), "qs/2/peer-1.0");
}

// Runs the list builder without a connector around it, which makes the intermediate joins of
// payload codes and launch paths visible.
TEST_F(InstallerBackend, PayloadCodesJoinUntilTheCounterBreaks)
{
    // The builder works on these two containers, so they are declared before it and outlive it.
    VlObjects::TRConnectorAppInfoList list;
    VlObjects::SoVector<SoString> groups;
    // The library folder goes straight to the wrapper here, so neither setLedgFolder nor an
    // environment variable is involved.
    XRDWrapper wrapper(true, XRDConnector::kOrrinDomain, SoString(INSTALLERDB_LIBRARY_FOLDER));
    VlObjects::XRDInitLists builder(list, groups);
    ASSERT_TRUE(builder.run(wrapper));
    ASSERT_EQ(builder.getJoinCount(), 3);
    EXPECT_EQ(str(builder.getJoin(0)->mCode), "/quenfor/tressiltalk/tool-1.0");
    EXPECT_EQ(str(builder.getJoin(1)->mCode), "/quenfor/tressiltalk/tool-1.5");
    EXPECT_EQ(str(builder.getJoin(0)->mLaunchPath), "/opt/quenfor/Tool.APP/Contents/MacOS/Tool");
    EXPECT_EQ(str(builder.getJoin(2)->mCode), "/quenfor/tressiltalk/suite-3.0");
    // This join has no launch path to take a bundle from, which is why RecordsAndTheirPaths
    // expects the path of suite-3.0 to come from its configuration file.
    EXPECT_EQ(str(builder.getJoin(2)->mLaunchPath), "");
    EXPECT_EQ(builder.getLedgTimestamp(), 100u);
    // The two times are kept apart. It is this one, 200, that the connector returns from
    // getTimestamp in the cache test.
    EXPECT_EQ(builder.getXrdTimestamp(), 200u);
    // The vector holds pointers to strings that the test has to delete itself. Taking them out one
    // by one leaves no dangling pointer behind.
    while (groups.count() > 0)
        delete groups.removeAt(0);
}

TEST_F(InstallerBackend, WebLocationsNeedAPlainHostBelowTheTrustedSuffix)
{
    // The suffix counts from a dot whether or not it is written with one: "trusted.example"
    // accepts apps.trusted.example but not eviltrusted.example, and the bare domain is not below
    // itself. In the rows with "?", "#", "\" and "@" the text seems to end in the right host, so
    // comparing its end would not do. A port, plain http or an empty suffix is refused as well.
    const struct {
        const char* location;
        const char* suffix;
        bool trusted;
    } cases[] = {
        {"https://apps.trusted.example/x", ".trusted.example", true},
        {"https://APPS.Trusted.Example", ".trusted.example", true},
        {"https://apps.trusted.example/x", "trusted.example", true},
        {"https://trusted.example/x", ".trusted.example", false},
        {"https://eviltrusted.example/x", "trusted.example", false},
        {"https://apps.trusted.example.evil/x", ".trusted.example", false},
        {"https://evil.example?.trusted.example", ".trusted.example", false},
        {"https://evil.example#.trusted.example", ".trusted.example", false},
        {"https://evil.example\\.trusted.example", ".trusted.example", false},
        {"https://evil.example@apps.trusted.example/", ".trusted.example", false},
        {"https://apps.trusted.example:8443/x", ".trusted.example", false},
        {"http://apps.trusted.example/x", ".trusted.example", false},
        {"https://apps.trusted.example/x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VlObjects::XRDIterator::isTrustedWebLocation(SoString(c.location), SoString(c.suffix)), c.trusted)
            << c.location << " " << c.suffix;
}

TEST_F(InstallerBackend, NamesAndGoodness)
{
    // Domains 1, 4 and 0 have names of their own, while 7 gets the general one. A domain without
    // records still makes a good connector; without sessions the name changes and the connector is
    // not good.
    const struct {
        bool sessions;
        unsigned int domain;
        const char* name;
        bool good;
    } cases[] = {
        {true, 1, "XRD", true},
        {true, 4, "XRD-master-zrp", true},        // empty too
        {true, 0, "XRD-master-installer", true},  // an empty registry: no payload stands in for domain 0
        {true, 7, "XRD-master", true},
        {false, 1, "XRD-cache-orrin", false},
    };
    for (const auto& c : cases) {
        // Has to be repeated in each round, because the connector of the round before was the last
        // one and took the folder with it.
        VlObjects::XRDConnector::setLedgFolder(SoString(INSTALLERDB_LIBRARY_FOLDER));
        auto xrd = connector(c.sessions, c.domain);
        EXPECT_EQ(str(xrd->getName()), c.name);
        EXPECT_EQ(xrd->isGood(), c.good) << c.name;
    }

    // An empty kind means the same as "default". For an unknown kind the factory returns null
    // instead of some substitute.
    const struct {
        const char* kind;
        bool made;
    } kinds[] = {{"default", true}, {"", true}, {"XRD", true}, {"other", false}};
    for (const auto& k : kinds) {
        VlObjects::XRDConnector::setLedgFolder(SoString(INSTALLERDB_LIBRARY_FOLDER));
        std::unique_ptr<VlObjects::TressilTalkConnector> made(
            TressilTalkUtils::createConnector(SoString("host-1.0"), SoString(k.kind)));
        EXPECT_EQ(made != nullptr, k.made) << k.kind;
    }
}

TEST_F(InstallerBackend, TheLibraryLoadsFromAnAbsoluteFolderOnly)
{
    // A null library folder leaves the environment variable unset. The second row shows that the
    // variable is used when the ledg folder is empty; a relative folder fails from either source,
    // and so does an absolute one that does not exist.
    const struct {
        const char* ledgFolder;
        const char* libraryFolder;
        bool good;
    } cases[] = {
        {INSTALLERDB_LIBRARY_FOLDER, nullptr, true},
        {"", INSTALLERDB_LIBRARY_FOLDER, true},
        {"lib", nullptr, false},
        {"", "lib", false},
        {"/nonexistent", nullptr, false},
    };
    for (const auto& c : cases) {
        VlObjects::XRDConnector::setLedgFolder(SoString(c.ledgFolder));
        if (c.libraryFolder != nullptr)
            setenv("VN_LIBRARY_FOLDER", c.libraryFolder, 1);
        // The connector is a temporary that lives until the end of this statement, so the variable
        // is still set while it loads the library.
        EXPECT_EQ(connector()->isGood(), c.good) << c.ledgFolder << " " << (c.libraryFolder ? c.libraryFolder : "");
        // Without this the folder of one row would still be set in the next.
        unsetenv("VN_LIBRARY_FOLDER");
    }
}

TEST_F(InstallerBackend, AMissingDatabaseIsNeitherGoodNorCreated)
{
    const std::string missing = database.root + "/missing.db";
    setenv("VN_INSTALLER_DB", missing.c_str(), 1);
    EXPECT_FALSE(connector()->isGood());
    struct stat status;
    // The failed attempt must not leave a new file at the path, which a later connector could take
    // for an empty registry.
    EXPECT_NE(stat(missing.c_str(), &status), 0);

    // An empty database is a good registry without records. (The library folder goes
    // with the last connector.)
    database.fillWith("times ledg=1 xrd=1\n");
    // Replaces the missing path set above, and has to come before the next connector is made.
    setenv("VN_INSTALLER_DB", database.database.c_str(), 1);
    VlObjects::XRDConnector::setLedgFolder(SoString(INSTALLERDB_LIBRARY_FOLDER));
    auto empty = connector();
    EXPECT_TRUE(empty->isGood());
    EXPECT_EQ(empty->getNumberOfRegisteredApplications(), 0);
}

TEST_F(InstallerBackend, TheCacheReloadsWhenTheDatabaseChanged)
{
    auto xrd = connector();
    // There is nothing to refresh before the first load, so the answer is false. The count below
    // is what loads the records.
    EXPECT_FALSE(xrd->updateCache(false));  // never loaded
    const int count = xrd->getNumberOfRegisteredApplications();
    EXPECT_FALSE(xrd->updateCache(false));
    EXPECT_EQ(xrd->getTimestamp(), 200u);

    // The row and the time change together: the time going from 200 to 300 is what tells the
    // connector that its records are out of date.
    database.change("UPDATE times SET value = 300 WHERE name = 'xrd';"
                    "INSERT INTO domain_data (domain, subdomain, key, value)"
                    " VALUES (1, '/quenfor/tressiltalk/added-1.0', 'Path', '/opt/added.app');");
    // The new time is seen before the cache is updated, so it is read from the database and not
    // from the loaded records.
    EXPECT_EQ(xrd->getTimestamp(), 300u);
    EXPECT_TRUE(xrd->updateCache(false));
    EXPECT_EQ(xrd->getNumberOfRegisteredApplications(), count + 1);
    EXPECT_EQ(str(xrd->getApplicationPath(SoString("added-1.0"), SoString())), "/opt/added.app");
    // The reload has taken over the time 300, so a second call finds nothing to do.
    EXPECT_FALSE(xrd->updateCache(false));
}

TEST_F(InstallerBackend, ADatabaseWrittenAnewIsReadAfterTheUpdate)
{
    // An installer may replace the file rather than change it: the open connector must
    // follow the path, not the file it first opened.
    auto xrd = connector();
    // Loads the records from the first file, so that the connector has something old to hold on to
    // when the file is replaced.
    const int count = xrd->getNumberOfRegisteredApplications();
    EXPECT_EQ(str(xrd->getApplicationPath(SoString("added-1.0"), SoString())), "");
    // The text is added to the usual records, as the count of one more below shows. The time of
    // 201 differs from the 200 loaded before, which makes the update reload.
    database.fill("times ledg=101 xrd=201\n"
                  "domain 1 /quenfor/tressiltalk/added-1.0\n"
                  "Path = /opt/added.app\n");
    EXPECT_EQ(xrd->getTimestamp(), 201u);
    EXPECT_TRUE(xrd->updateCache(false));
    EXPECT_EQ(xrd->getNumberOfRegisteredApplications(), count + 1);
    EXPECT_EQ(str(xrd->getApplicationPath(SoString("added-1.0"), SoString())), "/opt/added.app");
}

TEST_F(InstallerBackend, WritesSucceedWithoutEffect)
{
    auto xrd = connector();
    const VlObjects::TRConnectorAppInfo listed = record("peer-1.0");
    // An application that is listed already need not be imported; new-1.0 is not listed, so its
    // import is not skipped.
    EXPECT_TRUE(xrd->skipImport(listed));
    EXPECT_FALSE(xrd->skipImport(record("new-1.0", "/new.app")));
    EXPECT_TRUE(xrd->addToGroup(Specifier("new-1.0", false), SoString("qs"), nullptr));
    // The registration of a specifier stores nothing and says so.
    EXPECT_FALSE(xrd->registerApplication(Specifier("new-1.0", false), SoString("/new.app"), nullptr, false, false));
    // The group call above reported success, yet the cache still holds the three entries from the
    // database.
    EXPECT_EQ(xrd->getGroupsCache()->count(), 3);
}

}  // namespace
