// Suite groups: the group of an application, the member a name means, and the version
// of a target that belongs with the sender's suite version.
#include "RegistryTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace registry_test;

// Builds a connector in memory from entry and group texts. The result is a bare pointer, so a
// caller has to pass it on: the tests here give it to an InstalledConnector on the next line. More
// applications can still be added afterwards, as the test of the preferred application does.
MemoryConnector* registry(std::initializer_list<const char*> entries, std::initializer_list<const char*> groups)
{
    auto* connector = new MemoryConnector();
    for (const char* entry : entries)
        connector->add(entry);
    for (const char* group : groups)
        connector->addGroup(group);
    return connector;
}

// The text before the first separator is the group and the text after the last one is the member.
// What lies between is the version, even if it holds separators itself, so "a/b/c/d" has the
// version "b/c". With a single separator the first and the last are the same, and the entry does
// not split.
TEST(GroupResolution, EntriesSplitAtTheFirstAndLastSeparator)
{
    const struct {
        const char* entry;
        bool splits;
        const char* group;
        const char* version;
        const char* member;
    } cases[] = {
        {"qs/3/name-1.*", true, "qs", "3", "name-1.*"},
        {"a/b/c/d", true, "a", "b/c", "d"},
        {"qs//m", true, "qs", "", "m"},
        {"qs/name-1.0", false, "", "", ""},
        {"plain", false, "", "", ""},
    };
    for (const auto& c : cases) {
        // The three results start as "x", so the rows that expect empty texts also prove that a
        // failed split clears them.
        SoString group("x"), version("x"), member("x");
        EXPECT_EQ(MemoryConnector::parseEntry(SoString(c.entry), group, version, member), c.splits) << c.entry;
        EXPECT_EQ(str(group), c.group) << c.entry;
        EXPECT_EQ(str(version), c.version) << c.entry;
        EXPECT_EQ(str(member), c.member) << c.entry;
    }
}

TEST(GroupResolution, TheHighestGroupVersionListingTheApplicationWins)
{
    // Versions compare as numbers: in the last row 10 beats 2.5, though as text it would sort
    // lower, and "qs/9" does not count because it lists another application. That row also shows
    // that the case of the name does not matter. Of two equal versions the group added last is
    // expected, and versions of zero or below never win.
    const struct {
        std::vector<const char*> groups;
        const char* specifier;
        const char* group;
        const char* version;
    } cases[] = {
        {{"qs/2/name-1.0", "qs/3/name-1.0"}, "name-1.0", "qs", "3"},
        {{"qs/3/name-1.*"}, "name-1.4", "qs", "3"},
        {{"qs/3/name-1.*"}, "name-2.0", "", ""},
        {{"qs/3/name-1.0"}, "name", "qs", "3"},  // no version: 1.0
        {{"qs/name-1.0"}, "name-1.0", "", ""},
        {{"a/3/name-1.0", "b/3/name-1.0"}, "name-1.0", "b", "3"},
        {{"qs/0/name-1.0", "qs/-1/name-1.0"}, "name-1.0", "", ""},
        {{"qs/2.5/x-1.0", "other/10/x-1.0", "qs/9/y-1.0"}, "X-1.0", "other", "10"},
    };
    for (const auto& c : cases) {
        MemoryConnector connector;
        for (const char* group : c.groups)
            connector.addGroup(group);
        // A version left over from an earlier query must not survive, so rows without a match
        // expect it to be emptied too.
        SoString version("old");
        EXPECT_EQ(str(connector.findGroupForSpecifier(SoString(c.specifier), &version)), c.group) << c.specifier;
        EXPECT_EQ(str(version), c.version) << c.specifier;
    }
}

TEST(GroupResolution, PreferredApplicationFollowsTheSendersSuiteVersion)
{
    // Suite 3 pairs target 5.0 with sender 7.0, and suite 4 pairs 6.0 with 8.0. A sender of 7.5 is
    // not listed itself; it lies between the two and belongs with suite 3, so target-5.0 is
    // expected. A sender of 9.0 lies above both and gets suite 4.
    const std::initializer_list<const char*> groups
        = {"qs/3/target-5.0", "qs/3/sender-7.0", "qs/4/target-6.0", "qs/4/sender-8.0"};
    // If the sender's suite is known but its target is not installed, the answer is empty and not
    // the target of another suite. A sender that is unknown or empty, or a group nobody belongs
    // to, gives no suite to follow, and the highest installed target is expected.
    const struct {
        std::vector<const char*> installed;
        const char* sender;
        const char* target;
        const char* group;
        const char* expected;
    } cases[] = {
        {{"target-5.0", "target-6.0"}, "sender-7.5", "target", "qs", "target-5.0"},
        {{"target-5.0", "target-6.0"}, "sender-9.0", "target", "qs", "target-6.0"},
        {{"target-5.0", "target-6.0"}, "sender", "target", "qs", "target-6.0"},
        {{"target-5.0", "target-6.0"}, "stranger-1.0", "target", "qs", "target-6.0"},
        {{"target-6.0"}, "sender-7.5", "target", "qs", ""},
        {{"target-5.0", "target-6.0"}, "sender-7.5", "target", "other", "target-6.0"},
        {{"target-5.0", "target-6.0"}, "", "target", "qs", "target-6.0"},
    };
    for (const auto& c : cases) {
        // Each row gets a new connector, since the applications added for one row would otherwise
        // be found in the next.
        auto* connector = registry({}, groups);
        InstalledConnector installed(connector);
        for (const char* entry : c.installed)
            connector->add(entry);
        EXPECT_EQ(
            str(connector->findPreferredApp(SoString(c.sender), SoString(c.target), SoString(c.group))), c.expected)
            << c.sender << " " << c.group;
    }
}

TEST(GroupResolution, AWildcardMemberMeansTheRunningOrHighestMinorVersion)
{
    FakeEndpointServices services;
    auto* connector = registry(
        {"name-2.0", "name-2.1", "name-2.5", "name-3.0"}, {"qs/3/name-2.*", "qs/4/name-3.0", "qs/5/name-4.0"});
    InstalledConnector installed(connector);
    const SoString name("name"), qs("qs");
    // Not the x.0 release that a plain fix-up would pick.
    EXPECT_EQ(str(connector->findSpecifierInGroup(name, qs, SoString("3"))), "name-2.5");
    // The part after "#" does not hinder the match with the installed specifier. The running 2.1
    // now wins over the higher 2.5.
    services.running = {"name-2.1#thread"};
    EXPECT_EQ(str(connector->findSpecifierInGroup(name, qs, SoString("3"))), "name-2.1");
    // Emptied again so that the expectations below depend on the installed entries alone.
    services.running.clear();

    EXPECT_EQ(str(connector->findSpecifierInGroup(name, qs, SoString("4"))), "name-3.0");
    // A member that is not installed falls back to the name.
    EXPECT_EQ(str(connector->findSpecifierInGroup(name, qs, SoString("5"))), "name-3.0");
    // The fallback to the name has nothing to find here either, so the result is empty.
    EXPECT_EQ(str(connector->findSpecifierInGroup(SoString("gone"), qs, SoString("3"))), "");

    // Without group entries every query falls back to the name alone.
    auto* ungrouped = registry({"name-2.0", "name-2.5"}, {});
    InstalledConnector replaced(ungrouped);
    EXPECT_EQ(str(ungrouped->findSpecifierInGroup(name, qs, SoString("3"))), "name-2.5");
    EXPECT_EQ(str(ungrouped->findPreferredApp(SoString("sender-1.0"), name, qs)), "name-2.5");
    EXPECT_EQ(str(ungrouped->findGroupForSpecifier(SoString("name-2.5"), nullptr)), "");
}

}  // namespace
