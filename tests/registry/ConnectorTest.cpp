// Application records, the record list and the registry's per-application queries.
#include "RegistryTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace registry_test;
using VlObjects::TRConnectorAppInfoList;

// Checks application records, the list that holds them, and the queries and registration a
// connector builds on that list. Lookups go by specifier and fall back to the specifier without
// its instance, so name_3-1.0 finds name-1.0; this lies behind many of the connector's answers.
// Connector tests add records to a MemoryConnector, whose first query loads them into a cache that
// later queries share. A missing record or a failed load gives defaults instead of errors.
// Registering passes a record to the backend first and lists it only when that succeeds.
TEST(AppRecord, DefaultsAndEqualityIgnoreTheProcessId)
{
    TRConnectorAppInfo fresh;
    EXPECT_EQ(fresh.mTressilTalkVersion, 2.0);
    EXPECT_TRUE(fresh.mMessageAuthentication);
    EXPECT_TRUE(fresh.mMessageDigest);
    EXPECT_FALSE(fresh.mIsShellTool || fresh.mSupportsVDBG || fresh.mAllowMultipleInstances);
    EXPECT_EQ(str(fresh.mExecutableExtension), "app");
    EXPECT_EQ(fresh.mProcessID, 0u);

    TRConnectorAppInfo launched = record("name-1.0", "/a");
    launched.mProcessID = 42;
    TRConnectorAppInfo copy(launched);
    EXPECT_EQ(copy.mProcessID, 42u);
    EXPECT_TRUE(copy == record("name-1.0", "/a"));
    copy.mTressilTalkVersion = 2.5;
    EXPECT_FALSE(copy == record("name-1.0", "/a"));

    TRConnectorAppInfoList list;
    EXPECT_TRUE(list.append(new TRConnectorAppInfo(launched)));
    // Refused as a duplicate although the stored record has process id 42 and this one 0, because
    // equality leaves the process id out.
    EXPECT_FALSE(list.append(new TRConnectorAppInfo(record("name-1.0", "/a"))));
    EXPECT_EQ(list.count(), 1);
}

// The exact specifier is tried first, then the one without its instance. The version has to match
// in both walks, so name-2.0 does not find name-1.0.
TEST(AppRecordList, FindFallsBackToTheSpecifierWithoutInstance)
{
    TRConnectorAppInfoList list;
    list.append(new TRConnectorAppInfo(record("name-1.0", "/n")));
    list.append(new TRConnectorAppInfo(record("other-2.0", "/o")));
    const struct {
        const char* specifier;
        const char* found;
        long index;
    } cases[] = {
        {"name-1.0", "name-1.0", 0},
        {"name_3-1.0", "name-1.0", 0},
        {"other-2.0", "other-2.0", 1},
        {"name-2.0", nullptr, -1},
        {"NAME_2-1.0", "name-1.0", 0},  // the second walk has the lowered text
        {"", nullptr, -1},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, which shows that find sets the index on a miss too,
        // to -1.
        long index = 7;
        const TRConnectorAppInfo* found = list.find(SoString(c.specifier), &index);
        EXPECT_EQ(index, c.index) << c.specifier;
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr) << c.specifier;
        } else {
            ASSERT_NE(found, nullptr) << c.specifier;
            EXPECT_EQ(str(found->mSpecifier), c.found);
        }
    }
    TRConnectorAppInfo out;
    // With two records the valid indexes are 0 and 1. Positions past the end or below zero are
    // answered with false or null.
    EXPECT_FALSE(list.getItemAt(2, out));
    EXPECT_EQ(list.get(-1), nullptr);
}

// Records are matched by specifier alone: the second update of a-1.0 replaces the path /first with
// /second and adds nothing, so three accepted updates leave two records. An empty specifier is
// refused.
TEST(AppRecordList, UpdateReplacesOrAppends)
{
    TRConnectorAppInfoList list;
    EXPECT_TRUE(list.update(record("a-1.0", "/first")));
    EXPECT_TRUE(list.update(record("a-1.0", "/second")));
    EXPECT_TRUE(list.update(record("b-1.0", "/b")));
    EXPECT_FALSE(list.update(record("", "/none")));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(str(list.get(0)->mPath), "/second");
    EXPECT_TRUE(list.remove(record("b-1.0", "/b")));
    EXPECT_FALSE(list.remove(record("b-1.0", "/b")));
    // After the removal, an update must still find a-1.0 and replace it, which keeps the count at
    // one.
    EXPECT_TRUE(list.update(record("a-1.0", "/third")));
    EXPECT_EQ(list.count(), 1);
}

// Each case: records as specifier, path, redirect; the paths after resolution.
TEST(AppRecordList, RedirectChainsEndAtAPathAndCyclesEnd)
{
    struct Row {
        const char* specifier;
        const char* path;
        const char* redirect;
    };
    // In the chain, a leads to b and b to c, so all three end with /c. A missing target leaves the
    // record's own path, while a target that exists without a path passes on its empty one.
    // Records that are in a cycle or lead into one keep their own paths.
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<const char*> resolved;
    } cases[] = {
        {"chain", {{"a", "/a", "b"}, {"b", "/b", "c"}, {"c", "/c", ""}}, {"/c", "/c", "/c"}},
        {"missing target", {{"a", "/a", "gone"}}, {"/a"}},
        {"target without path", {{"a", "/a", "b"}, {"b", "", ""}}, {"", ""}},
        {"cycle", {{"a", "/a", "b"}, {"b", "/b", "a"}, {"c", "/c", "a"}}, {"/a", "/b", "/c"}},
        {"self", {{"a", "/a", "a"}}, {"/a"}},
        {"into a cycle", {{"x", "/x", "a"}, {"a", "/a", "b"}, {"b", "/b", "b"}}, {"/x", "/a", "/b"}},
    };
    for (const auto& c : cases) {
        TRConnectorAppInfoList list;
        for (const Row& row : c.rows) {
            TRConnectorAppInfo r = record(row.specifier, row.path);
            r.mRedirectTo.assign(row.redirect);
            list.append(new TRConnectorAppInfo(r));
        }
        // The result says that redirects were present, not that a path changed: the missing target
        // and the cycles give true as well. A list without redirects gives false, as the last
        // check shows.
        EXPECT_TRUE(list.resolveRedirectTo()) << c.name;
        for (std::size_t i = 0; i < c.resolved.size(); ++i)
            EXPECT_EQ(str(list.get(static_cast<long>(i))->mPath), c.resolved[i]) << c.name << " " << i;
    }
    TRConnectorAppInfoList plain;
    plain.append(new TRConnectorAppInfo(record("a", "/a")));
    EXPECT_FALSE(plain.resolveRedirectTo());
}

// An unknown or empty specifier counts as authenticated and digested, not a shell tool, and
// without process id. The dictionary tells two cases apart: empty text for an unknown application,
// "none" for a known one that has none set.
TEST(Connector, QueriesGiveTheirDefaultsWithoutRecordOrRegistry)
{
    MemoryConnector connector;
    TRConnectorAppInfo tool = record("tool-1.0", "/Applications/Tool.app");
    tool.mIsShellTool = true;
    tool.mMessageDigest = false;
    tool.mBundleIdentifier.assign("org.example.tool");
    connector.add(tool);
    connector.add("plain-1.0");

    const SoString unknown("unknown-1.0");
    const SoString empty;
    EXPECT_TRUE(connector.getMessageAuthentication(empty));
    EXPECT_TRUE(connector.getMessageDigest(unknown));
    EXPECT_FALSE(connector.isShellTool(unknown));
    EXPECT_EQ(str(connector.getOMVDictionary(unknown)), "");
    EXPECT_EQ(str(connector.getOMVDictionary(SoString("plain-1.0"))), "none");
    EXPECT_EQ(connector.getProcessID(unknown), 0u);

    EXPECT_TRUE(connector.isShellTool(SoString("tool-1.0")));
    // The instance tool_2 has no record, so the answer comes from tool-1.0, whose digest is
    // switched off; the default would be true.
    EXPECT_FALSE(connector.getMessageDigest(SoString("tool_2-1.0")));
    EXPECT_EQ(str(connector.getBundleIdentifier(SoString("tool-1.0"))), "org.example.tool");
    EXPECT_EQ(str(connector.getApplicationPath(SoString("tool-1.0#thread"), empty)), "/Applications/Tool.app");
    // Index -1 stands for the connector's own host; registered records start at 0.
    EXPECT_EQ(str(connector.getApplicationSpecifier(-1)), "host-1.0");
    EXPECT_EQ(str(connector.getApplicationSpecifier(1)), "plain-1.0");
    EXPECT_EQ(connector.getNumberOfRegisteredApplications(), 2);
    EXPECT_TRUE(connector.setProcessID(SoString("tool-1.0"), 99));
    // Writing is stricter than reading: the process id is stored only for an exact specifier,
    // without the fallback to the record lacking the instance.
    EXPECT_FALSE(connector.setProcessID(SoString("tool_2-1.0"), 99));
    EXPECT_EQ(connector.getProcessID(SoString("tool-1.0")), 99u);

    // A failed load is not retried until the cache is cleared.
    MemoryConnector failing;
    failing.add("tool-1.0");
    failing.loadSucceeds = false;
    EXPECT_FALSE(failing.isGood());
    EXPECT_EQ(failing.getNumberOfRegisteredApplications(), 0);
    EXPECT_TRUE(failing.getMessageAuthentication(SoString("tool-1.0")));
    EXPECT_FALSE(failing.setProcessID(SoString("tool-1.0"), 1));
    // Four calls after the failure share the one load, and each gives its default although the
    // record was added.
    EXPECT_EQ(failing.loads, 1);
    failing.loadSucceeds = true;
    failing.reload();
    EXPECT_TRUE(failing.isGood());
    EXPECT_EQ(failing.loads, 2);
}

// A stored display name wins over the path, so the first record gives Name and not Other.
// Otherwise the name is the last path component without .app, and a path without a separator gives
// an empty text. The locale matches in any case, and an empty version still finds some-2.0.
TEST(Connector, DisplayNamesComeFromTheRecordOrItsPath)
{
    Locale locale("en_US");
    auto* connector = new MemoryConnector();
    InstalledConnector installed(connector);
    TRConnectorAppInfo named = record("name-1.0-en_us", "/x/Other.app");
    named.mDisplayName.assign("Name");
    connector->add(named);
    connector->add(record("some-2.0", "/Applications/Some App.app"));
    connector->add(record("bare-1.0", "NoSeparator.app"));
    const struct {
        const char* app;
        const char* version;
        const char* locale;
        const char* expected;
    } cases[] = {
        {"name", "1.0", "EN_US", "Name"},
        {"some", "2.0", "", "Some App"},
        {"some", "", "", "Some App"},
        {"bare", "1.0", "", ""},
        {"none", "1.0", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(connector->getDisplayName(SoString(c.app), SoString(c.version), SoString(c.locale))), c.expected)
            << c.app;
}

TEST(Connector, RegisteringStoresThroughTheBackendAndLists)
{
    MemoryConnector connector;
    connector.add(record("known-1.0", "/Applications/Known.app"));
    TRConnectorAppInfo tool = record("tool-1.0", "/Applications/Tool.app");
    EXPECT_TRUE(connector.doRegisterApplication(tool));
    // Registration fills the missing display name in the caller's own record, and the backend
    // receives the completed record.
    EXPECT_EQ(str(tool.mDisplayName), "Tool");
    ASSERT_EQ(connector.registered.size(), 1u);
    EXPECT_EQ(connector.registered[0], "tool-1.0|/Applications/Tool.app|Tool");
    // The new record joins the one loaded before, so the list is current without clearing the
    // cache.
    EXPECT_EQ(connector.getNumberOfRegisteredApplications(), 2);

    TRConnectorAppInfo same = record("known-1.0", "/Applications/Known.app");
    EXPECT_FALSE(connector.doRegisterApplication(same));
    TRConnectorAppInfo noPath = record("new-1.0");
    EXPECT_FALSE(connector.doRegisterApplication(noPath));
    // Moving a registered application needs an unregistration the base cannot make.
    TRConnectorAppInfo moved = record("known-1.0", "/Elsewhere/Known.app");
    EXPECT_FALSE(connector.doRegisterApplication(moved));
    // From here the backend refuses. The record must then stay out of the list, so the count below
    // is still 2, as after the three refusals above.
    connector.registerSucceeds = false;
    TRConnectorAppInfo refused = record("refused-1.0", "/r.app");
    EXPECT_FALSE(connector.doRegisterApplication(refused));
    EXPECT_EQ(connector.getNumberOfRegisteredApplications(), 2);
}

}  // namespace
