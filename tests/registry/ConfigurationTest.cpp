// The registry's configuration text, import, comparison and diagnostics.
#include "RegistryDatabase.h"
#include "RegistryTestSupport.h"
#include "ObjectLock.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using namespace registry_test;

// Checks the texts a registry connector produces and how its record and group lists move between
// connectors. Most tests fill a MemoryConnector through add and addGroup, let the first query load
// those entries into the connector's cache, and compare the resulting text literally or through
// the two readers below. The load counter and the loadSucceeds switch make caching and failed
// loads visible. The import test with two threads and the diagnostics test also watch locking:
// neither loading another connector nor pinging a peer may block the registry. Entries go in
// before the first query, because a loaded cache stays until it is cleared.
const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n";

// The data lines of an application's configuration, between its Other tags.
std::string dataLines(const std::string& config)
{
    // The search for the tag's end starts at the Other element, so the Payload block before it
    // cannot match. If there is no Other element, the inner find returns npos, the outer one then
    // finds nothing either, and the text counts as malformed.
    const auto open = config.find("\">\n", config.find("<Other"));
    const auto close = config.find("\t</Other>");
    if (open == std::string::npos || close == std::string::npos)
        return "<malformed>";
    // The 3 skips the quote, the bracket and the newline that were matched, so the result starts
    // at the first data line and keeps the newline of the last one.
    return config.substr(open + 3, close - open - 3);
}

// The key and text of every Data element, read back by an XML parser.
std::vector<std::pair<std::string, std::string>> parsedData(const std::string& config)
{
    std::vector<std::pair<std::string, std::string>> data;
    // The parser's own messages are silenced because a failure is reported through the returned
    // pair, which then shows up in the failing comparison.
    xmlDocPtr doc = xmlReadMemory(config.data(), static_cast<int>(config.size()), "config.xml", nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr)
        return {{"<not well-formed>", ""}};
    // An explicit stack replaces recursion. Children are pushed from last to first, so the first
    // child is popped next and the result follows document order.
    std::vector<xmlNodePtr> pending {xmlDocGetRootElement(doc)};
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        for (xmlNodePtr child = node->last; child != nullptr; child = child->prev)
            if (child->type == XML_ELEMENT_NODE)
                pending.push_back(child);
        if (xmlStrcmp(node->name, BAD_CAST "Data") == 0 || xmlStrcmp(node->name, BAD_CAST "Other") == 0) {
            const bool isData = xmlStrcmp(node->name, BAD_CAST "Data") == 0;
            // An Other element is listed under its quenforCode with an empty text. Its node
            // content would be the joined text of its Data children, which are listed on their own
            // anyway.
            xmlChar* key = xmlGetProp(node, BAD_CAST(isData ? "key" : "quenforCode"));
            xmlChar* text = xmlNodeGetContent(node);
            data.emplace_back(reinterpret_cast<char*>(key), isData ? reinterpret_cast<char*>(text) : "");
            // libxml2 returns both strings as copies the caller must release; emplace_back has
            // already copied them into the vector.
            xmlFree(key);
            xmlFree(text);
        }
    }
    xmlFreeDoc(doc);
    return data;
}

TEST(Configuration, AnApplicationWritesWhatDiffersFromTheDefaults)
{
    MemoryConnector connector;
    connector.add(record("name-1.0", "/Applications/Name.app"));
    // The record has a path, yet no line shows it. The version is written as 2 although a fresh
    // record already holds 2.0: the value that is left out is 1.0, as the first case below shows.
    EXPECT_EQ(str(connector.getConnectorConfig(SoString("name-1.0"))),
        std::string(kHead)
            + "\t<Payload>\n"
              "\t\t<Data key=\"TressilTalkCode\">/quenfor/tressiltalk/name-1.0</Data>\n"
              "\t</Payload>\n\n"
              "\t<Other quenforCode=\"/quenfor/tressiltalk/name-1.0\">\n"
              "\t\t<Data key=\"Specifier\">name-1.0</Data>\n"
              "\t\t<Data key=\"TressilTalkVersion\">2</Data>\n"
              "\t</Other>\n"
              "</Configuration>\n");

    // Builds one data line as the writer indents it, so a case lists just the keys it expects and
    // their order.
    auto line = [](const char* key, const char* value) {
        return std::string("\t\t<Data key=\"") + key + "\">" + value + "</Data>\n";
    };
    const std::string specifier = line("Specifier", "app-1.0");
    // Each case changes one fresh record and gives the complete data lines. Most set the version
    // to 1.0 to drop its line, so that what remains comes from the change under test. An extension
    // appears only together with a basename, and the dictionary "none" is treated like a missing
    // one.
    const struct {
        const char* name;
        void (*change)(TRConnectorAppInfo&);
        std::string lines;
    } cases[] = {
        {"version 1.0", [](TRConnectorAppInfo& r) { r.mTressilTalkVersion = 1.0; }, specifier},
        {"version 2.5 reads back as 2.5", [](TRConnectorAppInfo& r) { r.mTressilTalkVersion = 2.5; },
            specifier + line("TressilTalkVersion", "2.5")},
        {"extension without basename",
            [](TRConnectorAppInfo& r) { r.mTressilTalkVersion = 1.0, r.mExecutableExtension.assign("app"); },
            specifier},
        {"basename and extension",
            [](TRConnectorAppInfo& r) { r.mTressilTalkVersion = 1.0, r.mExecutableBasename.assign("Tool"); },
            specifier + line("ExecutableBasename", "Tool") + line("ExecutableExtensionMac", "app")},
        {"flags away from their defaults",
            [](TRConnectorAppInfo& r) {
                r.mTressilTalkVersion = 1.0;
                r.mAllowMultipleInstances = r.mIsShellTool = r.mSupportsVDBG = true;
                r.mMessageAuthentication = r.mMessageDigest = false;
            },
            specifier + line("AllowMultipleInstances", "true") + line("IsShellTool", "true")
                + line("MessageAuthentication", "false") + line("MessageDigest", "false")
                + line("SupportsVDBG", "true")},
        {"texts in order",
            [](TRConnectorAppInfo& r) {
                // The fields are set in the reverse of the order in which their lines are
                // expected, so the output order has to come from the writer.
                r.mTressilTalkVersion = 1.0;
                r.mRedirectTo.assign("other-1.0");
                r.mDeveloperInstallPath.assign("/dev/App.app");
                r.mOMVDictionary.assign("dict");
                r.mDisplayName.assign("App");
                r.mBundleIdentifier.assign("org.app");
                r.mWindowClassName.assign("AppWindow");
            },
            specifier + line("WindowClassName", "AppWindow") + line("BundleIdentifier", "org.app")
                + line("DisplayName", "App") + line("OMVDictionary", "dict")
                + line("DeveloperInstallPath", "/dev/App.app") + line("RedirectTo", "other-1.0")},
        {"no dictionary", [](TRConnectorAppInfo& r) { r.mTressilTalkVersion = 1.0, r.mOMVDictionary.assign("none"); },
            specifier},
    };
    for (const auto& c : cases) {
        // A new connector for each case keeps records and cache of the previous case out of the
        // comparison.
        MemoryConnector one;
        TRConnectorAppInfo r = record("app-1.0", "/Applications/App.app");
        c.change(r);
        one.add(r);
        EXPECT_EQ(dataLines(str(one.getConnectorConfig(SoString("app-1.0")))), c.lines) << c.name;
    }

    // An unknown or empty specifier gives an empty text, not a head without data.
    EXPECT_EQ(str(connector.getConnectorConfig(SoString("unknown-1.0"))), "");
    EXPECT_EQ(str(connector.getConnectorConfig(SoString())), "");
    MemoryConnector failing;
    failing.add("name-1.0");
    failing.addGroup("qs/3/name-1.0");
    failing.loadSucceeds = false;
    // Asked again, a failed load still has no groups: never the default suite group, nor
    // what the load left behind.
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(str(failing.getConnectorConfig(SoString("groups"))), "") << again;
        EXPECT_EQ(str(failing.findGroupForSpecifier(SoString("name-1.0"), nullptr)), "") << again;
    }
    // A record lookup after the failed load finds nothing either, although name-1.0 was added. The
    // count of one load below covers all the queries since the failure: the failure is remembered,
    // not retried.
    EXPECT_EQ(str(failing.getConnectorConfig(SoString("name-1.0"))), "");
    EXPECT_EQ(failing.loads, 1);
    failing.loadSucceeds = true;
    // Clearing the cache is what permits another load; setting loadSucceeds alone would leave the
    // remembered failure in place.
    failing.reload();
    EXPECT_NE(str(failing.getConnectorConfig(SoString("groups"))).find("/qs/3"), std::string::npos);
    EXPECT_EQ(str(failing.findGroupForSpecifier(SoString("name-1.0"), nullptr)), "qs");
}

// Values go through the writer and back through a real XML parser, so the test fixes what a reader
// gets and not which escape form is used.
TEST(Configuration, MarkupInValuesIsEscapedAndReadsBackTheSame)
{
    MemoryConnector connector;
    // The specifier holds the five characters XML reserves. It is written both as element text and
    // inside the quenforCode attribute, so both places need escaping.
    TRConnectorAppInfo r = record("q<&\"'>-1.0", "/p");
    r.mDisplayName.assign("A<B> & \"C\" 'D' </Data>");
    // A parser turns a raw carriage return and line feed into a single line feed. The pair
    // survives only if the carriage return is written as a character reference.
    r.mBundleIdentifier.assign("line\r\nbreak\ttab");
    // XML 1.0 forbids the control character 07, and the byte FF never occurs in UTF-8. Each is
    // expected back as the replacement character EF BF BD, while the valid three-byte sequence E2
    // 82 AC passes unchanged.
    r.mWindowClassName.assign("bell\x07 bad\xFF utf\xE2\x82\xAC");
    connector.add(r);
    const std::string config = str(connector.getConnectorConfig(SoString("q<&\"'>-1.0")));
    // The order is that of the document: the Payload's Data, the Other element with its code, then
    // its Data lines.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"TressilTalkCode", "/quenfor/tressiltalk/q<&\"'>-1.0"},
        {"/quenfor/tressiltalk/q<&\"'>-1.0", ""},
        {"Specifier", "q<&\"'>-1.0"},
        {"WindowClassName", "bell\xEF\xBF\xBD bad\xEF\xBF\xBD utf\xE2\x82\xAC"},
        {"BundleIdentifier", "line\r\nbreak\ttab"},
        {"DisplayName", "A<B> & \"C\" 'D' </Data>"},
        {"TressilTalkVersion", "2"},
    };
    EXPECT_EQ(parsedData(config), expected) << config;
}

TEST(Configuration, GroupsAreNumberedWithThreeDigits)
{
    MemoryConnector connector;
    // This makes 101 entries, from Group000 to Group100. The first carries an instance, a locale
    // and a thread part; the written form keeps the thread part and drops the other two, so
    // name_2-1.0-en_us#x becomes name-1.0#x. The other hundred are identical and are still
    // numbered one by one.
    for (int i = 0; i <= 100; ++i)
        connector.addGroup(i == 0 ? "qs/3/name_2-1.0-en_us#x" : "qs/3/app-1.0");
    const std::string config = str(connector.getConnectorConfig(SoString("groups")));
    EXPECT_EQ(config.find(std::string(kHead) + "\t<Other quenforCode=\"/quenfor/tressiltalk/groups\">\n"
                  + "\t\t<Data key=\"Group000\">/quenfor/tressiltalk/groups/qs/3/name-1.0#x</Data>\n"
                  + "\t\t<Data key=\"Group001\">/quenfor/tressiltalk/groups/qs/3/app-1.0</Data>\n"),
        0u);
    // Numbers 10 and 100 show that the padding shrinks as the number grows: one leading zero, then
    // none.
    EXPECT_NE(config.find("<Data key=\"Group010\">"), std::string::npos);
    EXPECT_NE(config.find("<Data key=\"Group100\">"), std::string::npos);
    // The closing lines take 27 characters: 10 for the Other end tag with its tab and newline, 17
    // for the Configuration end tag with its newline.
    EXPECT_EQ(config.substr(config.size() - 27), "\t</Other>\n</Configuration>\n");

    // Without entries the default suite group stands in.
    MemoryConnector ungrouped;
    const auto defaults = parsedData(str(ungrouped.getConnectorConfig(SoString("groups"))));
    // Twelve entries are the Other element at index 0 and eleven groups, so index 11 is Group010.
    // The assertion stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(defaults.size(), 12u);
    EXPECT_EQ(defaults[1].first, "Group000");
    EXPECT_EQ(defaults[11].first, "Group010");
    EXPECT_EQ(defaults[1].second.rfind("/quenfor/tressiltalk/groups/qs/3/", 0), 0u);
}

TEST(Configuration, ImportRegistersEveryRecordAndMembership)
{
    RegistryDatabase database;
    database.fill();
    VlObjects::XRDConnector xrd(SoString("host-1.0"), true, VlObjects::XRDConnector::kOrrinDomain);
    ASSERT_TRUE(xrd.isGood());
    MemoryConnector memory;
    EXPECT_TRUE(memory.importFrom(xrd));
    EXPECT_EQ(static_cast<int>(memory.registered.size()), xrd.getNumberOfRegisteredApplications());
    // Memberships arrive in the order listed here, and wildcard entries such as catalog-12.* are
    // carried over as they are, not expanded.
    EXPECT_EQ(
        memory.addedToGroups, (std::vector<std::string> {"qs/3/editor-12.0", "qs/3/catalog-12.*", "qs/2/peer-1.0"}));
    EXPECT_EQ(memory.getNumberOfRegisteredApplications(), xrd.getNumberOfRegisteredApplications());

    // The installer database lists what it has already and stores nothing new.
    EXPECT_TRUE(xrd.importFrom(memory));

    // Same host and same name as the source, which uses the default name "memory". A connector
    // refuses to import from one that bears its own name, so the sources and targets elsewhere are
    // named differently.
    MemoryConnector sameName("host-1.0", "memory");
    EXPECT_FALSE(sameName.importFrom(memory));

    MemoryConnector source("host-1.0", "source");
    source.add("a-1.0");
    // One record without a path and one malformed group entry are mixed with good ones. Either is
    // enough to make the import report failure, but the good record and membership are still
    // taken.
    source.add(record("pathless-1.0"));
    source.addGroup("bad");
    source.addGroup("qs/3/a-1.0");
    MemoryConnector target;
    EXPECT_FALSE(target.importFrom(source));
    EXPECT_EQ(target.registered.size(), 1u);
    EXPECT_EQ(target.addedToGroups, std::vector<std::string> {"qs/3/a-1.0"});
}

// Two loads that wait for each other, each for a short while at most.
class Meeting {
public:
    // The count never goes down, so once two loads have arrived, later ones pass straight through.
    // The time limit lets a load continue alone when the other cannot start until this one ends.
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // Counting and notifying happen under the mutex, so the first arrival cannot miss the
        // second between testing the condition and going to sleep.
        ++mArrived;
        mAllThere.notify_all();
        mAllThere.wait_for(lock, std::chrono::milliseconds(500), [this] { return mArrived >= 2; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mAllThere;
    int mArrived = 0;
};

// Its load, which runs under its own lock, meets the other connector's load.
class MeetingConnector : public MemoryConnector {
public:
    // The host is the same for both sides and the names differ, as an import requires. The meeting
    // is held by reference and must outlive the connector.
    MeetingConnector(const char* name, Meeting& meeting) : MemoryConnector("host-1.0", name), mMeeting(meeting) {}
    bool initLists(VlObjects::TRConnectorAppInfoList& list, VlObjects::SoVector<SoString>& groupList) override
    {
        // Waiting before the lists are filled keeps this connector's lock held while the other
        // load starts. An import that held its own lock while loading its source would then block
        // against the opposite import.
        mMeeting.arriveAndWait();
        return MemoryConnector::initLists(list, groupList);
    }

private:
    Meeting& mMeeting;
};

// Runs one import on a detached thread. A future from std::async would wait in its destructor for
// the thread to end, so a deadlock would hang the test instead of failing it. Both connectors must
// outlive the thread.
std::future<bool> importOnAThread(MeetingConnector* into, MeetingConnector* from)
{
    // The thread shares ownership of the promise, so it can still set the result after this
    // function has returned.
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> imported = done->get_future();
    std::thread([done, into, from] { done->set_value(into->importFrom(*from)); }).detach();
    return imported;
}

TEST(Configuration, ImportsInOppositeDirectionsAtOnceBothFinish)
{
    // Held by the import threads should they deadlock: then nothing may delete them.
    auto* meeting = new Meeting();
    auto* left = new MeetingConnector("left", *meeting);
    auto* right = new MeetingConnector("right", *meeting);
    left->add("a-1.0");
    right->add("b-1.0");
    std::future<bool> intoLeft = importOnAThread(left, right);
    std::future<bool> intoRight = importOnAThread(right, left);
    const auto bound = std::chrono::seconds(10);
    // A failed assertion leaves the test here and skips the deletes below, so blocked threads keep
    // valid objects. The ten seconds are far above the half second a load may wait.
    ASSERT_TRUE(
        intoLeft.wait_for(bound) == std::future_status::ready && intoRight.wait_for(bound) == std::future_status::ready)
        << "the imports deadlocked";
    // The later import meets the record the earlier one added, and counts it as not taken.
    EXPECT_NE(intoLeft.get(), intoRight.get());
    // Each side registers just the record it lacked, with the display name App taken from the
    // path. With its own record that makes two on each side.
    EXPECT_EQ(left->registered, std::vector<std::string> {"b-1.0|/Applications/App.app|App"});
    EXPECT_EQ(right->registered, std::vector<std::string> {"a-1.0|/Applications/App.app|App"});
    EXPECT_EQ(left->getNumberOfRegisteredApplications(), 2);
    EXPECT_EQ(right->getNumberOfRegisteredApplications(), 2);
    delete left;
    delete right;
    delete meeting;
}

TEST(Configuration, EqualityIgnoresOrderAndValidationNeedsALoadedOther)
{
    // Builds a connector that is filled but not loaded; the cases call isGood to trigger the load.
    // The order of the arguments is the order of the entries.
    auto make = [](std::vector<const char*> records, std::vector<const char*> groups) {
        auto connector = std::make_unique<MemoryConnector>();
        for (const char* r : records)
            connector->add(r);
        for (const char* g : groups)
            connector->addGroup(g);
        return connector;
    };
    auto one = make({"a-1.0", "b-1.0"}, {"qs/3/a-1.0", "qs/3/b-1.0"});
    auto other = make({"b-1.0", "a-1.0"}, {"qs/3/b-1.0", "qs/3/a-1.0"});
    EXPECT_FALSE(one->isEqual(*other));  // not loaded yet
    EXPECT_FALSE(one->validate(*other));
    one->isGood();
    other->isGood();
    EXPECT_TRUE(one->isEqual(*other));
    EXPECT_TRUE(one->validate(*other));

    // Holds everything the first one has plus one more record, so comparing only for containment
    // would wrongly accept it.
    auto more = make({"b-1.0", "a-1.0", "c-1.0"}, {"qs/3/b-1.0", "qs/3/a-1.0"});
    more->isGood();
    EXPECT_FALSE(one->isEqual(*more));
    EXPECT_FALSE(one->validate(*more));

    auto changed = make({"a-1.0"}, {"qs/3/a-1.0", "qs/3/b-1.0"});
    TRConnectorAppInfo b = record("b-1.0", "/Applications/App.app");
    // Specifiers and groups match the first connector; this one flag is the difference, so records
    // are compared by content and not just by specifier.
    b.mSupportsVDBG = true;
    changed->add(b);
    changed->isGood();
    EXPECT_FALSE(one->isEqual(*changed));

    // Same records and groups under another host specifier: the host is part of the comparison.
    MemoryConnector otherHost("other-1.0");
    otherHost.add("a-1.0");
    otherHost.add("b-1.0");
    otherHost.addGroup("qs/3/a-1.0");
    otherHost.addGroup("qs/3/b-1.0");
    otherHost.isGood();
    EXPECT_FALSE(one->isEqual(otherHost));
}

TEST(Configuration, RemoveAllAndUpdateEndWithAFreshCache)
{
    MemoryConnector connector;
    connector.addGroup("qs/3/a-1.0");
    EXPECT_TRUE(connector.removeAll());
    // Removal loads once to learn what there is to remove. The update that follows raises the
    // count from 1 to 3.
    EXPECT_EQ(connector.loads, 1);
    EXPECT_TRUE(connector.updateCache(false));
    EXPECT_EQ(connector.loads, 3);
    // The base cannot unregister a record, nor can anyone remove a broken entry; the
    // cache is cleared all the same.
    const struct {
        const char* record;
        const char* group;
    } failures[] = {{"a-1.0", "qs/3/a-1.0"}, {nullptr, "broken"}};
    for (const auto& f : failures) {
        MemoryConnector failing;
        if (f.record != nullptr)
            failing.add(f.record);
        failing.addGroup(f.group);
        EXPECT_FALSE(failing.removeAll()) << f.group;
        // This query loads again because the failed removal cleared the cache, which gives the two
        // loads expected below. The record is counted once more because it was never unregistered.
        EXPECT_EQ(failing.getNumberOfRegisteredApplications(), f.record != nullptr ? 1 : 0);
        EXPECT_EQ(failing.loads, 2);
    }
}

// The ping callback takes no arguments, so it finds the connector and reports its result through
// these two globals. The connector must be set before the diagnostics run.
MemoryConnector* gDiagnosed = nullptr;
bool gLockFreeWhilePinging = false;

// Run by the fake peers while they are pinged: another thread must be able to query
// the registry meanwhile.
void checkRegistryIsFree()
{
    // Shared with the detached thread, which may obtain the lock only after this function has
    // given up waiting.
    auto locked = std::make_shared<std::promise<void>>();
    std::future<void> done = locked->get_future();
    std::thread([locked] {
        // The lock is requested on a separate thread because the question is whether others are
        // shut out during the ping. If it is not obtained within five seconds, the flag becomes
        // false.
        VlObjects::ObjectLock lock(gDiagnosed);
        locked->set_value();
    }).detach();
    gLockFreeWhilePinging = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

// The text is appended, so what the caller already had stays in front. The installed and running
// lines appear twice, at the start with 0 and at the end with the final counts. Unlike the
// configuration text, diagnostics show no default group when no entries exist.
TEST(Diagnostics, AnEmptyRegistryWritesItsHeadAndCounts)
{
    MemoryConnector connector;
    SoString out("keep\n");
    connector.appendDiagnostics(out, SoString("/r"));
    EXPECT_EQ(str(out),
        "keep\n"
        "/r/targets;1;Targets;0;\n"
        "/r/targets/connector;0;Connector;memory;\n"
        "/r/targets/installed;1;Installed;0;\n"
        "/r/targets/running;1;Running;0;\n"
        "/r/targets/installed;1;Installed;0;\n"
        "/r/targets/running;1;Running;0;\n"
        "/r/groups;0;Groups;(no groups defined);\n");
}

TEST(Diagnostics, ApplicationsGroupsAndTheRunningPeersInformation)
{
    FakeEndpointServices services;
    services.running = {"b-1.0#thread"};
    // The peer's answer is filtered: the context line and its version are kept and moved below the
    // running branch, while the name line, the line for the peer itself and the unfinished
    // "Timeout" are left out.
    services.contextInfo = "/b-1.0/context;1;Info;;\n/b-1.0/context/name;0;Name;b-1.0;\n"
                           "/b-1.0;1;b;;\n/b-1.0/context/version;0;Version;2.0;\nTimeout";
    // The answer lacks its final newline; the expected output has one, so the writer must complete
    // the line.
    services.threadInfo = "/b-1.0/thread;1;Thread;;";
    services.onPing = checkRegistryIsFree;
    gDiagnosed = new MemoryConnector();
    InstalledConnector installed(gDiagnosed);
    // This record has a display name, a bundle identifier and a basename, so it shows the optional
    // lines. The second has none of them: its display name B comes from the path, and the bundle
    // and executable lines are missing.
    TRConnectorAppInfo a = record("a-1.0", "/Applications/A.app");
    a.mDisplayName.assign("Alpha");
    a.mBundleIdentifier.assign("org.a");
    a.mExecutableBasename.assign("A");
    a.mSupportsVDBG = true;
    gDiagnosed->add(a);
    TRConnectorAppInfo b = record("b-1.0", "/Applications/B.app");
    b.mMessageDigest = false;
    gDiagnosed->add(b);
    // The entry a-1.1 has no record but is still listed under qs4. The group count of 3 counts
    // entries, not the two distinct groups, and each group line ends with its first member.
    for (const char* group : {"qs/3/a-1.0", "qs/3/b-1.0", "qs/4/a-1.1"})
        gDiagnosed->addGroup(group);

    SoString out;
    gDiagnosed->appendDiagnostics(out, SoString("/r"));
    EXPECT_EQ(str(out),
        "/r/targets;1;Targets;2;\n"
        "/r/targets/connector;0;Connector;memory;\n"
        "/r/targets/installed;1;Installed;0;\n"
        "/r/targets/running;1;Running;0;\n"
        "/r/targets/installed/a-1.0;1;a-1.0;;\n"
        "/r/targets/installed/a-1.0/group;0;Group;qs;\n"
        "/r/targets/installed/a-1.0/path;0;Path;/Applications/A.app;\n"
        "/r/targets/installed/a-1.0/displayname;0;Display Name;Alpha;\n"
        "/r/targets/installed/a-1.0/authentication;0;MsgAuthentication;ON;\n"
        "/r/targets/installed/a-1.0/digest;0;MsgDigest;ON;\n"
        "/r/targets/installed/a-1.0/vdbg;0;VDBG;ON;\n"
        "/r/targets/installed/a-1.0/bundleid;0;BundleID;org.a;\n"
        "/r/targets/installed/a-1.0/status;0;Status;(not running);\n"
        "/r/targets/installed/a-1.0/exename;0;ExeName;A.app;\n"
        "/r/targets/running/b-1.0;1;b-1.0;IDLE;\n"
        "/r/targets/running/b-1.0/group;0;Group;qs;\n"
        "/r/targets/running/b-1.0/path;0;Path;/Applications/B.app;\n"
        "/r/targets/running/b-1.0/displayname;0;Display Name;B;\n"
        "/r/targets/running/b-1.0/authentication;0;MsgAuthentication;ON;\n"
        "/r/targets/running/b-1.0/digest;0;MsgDigest;OFF;\n"
        "/r/targets/running/b-1.0/vdbg;0;VDBG;OFF;\n"
        "/r/targets/running/b-1.0/status;0;Status;IDLE;\n"
        "/r/targets/running/b-1.0/context;1;Info;;\n"
        "/r/targets/running/b-1.0/context/version;0;Version;2.0;\n"
        "/r/targets/running/b-1.0/thread;1;Thread;;\n"
        "/r/targets/installed;1;Installed;1;\n"
        "/r/targets/running;1;Running;1;\n"
        "/r/groups;1;Groups;3;\n"
        "/r/groups/qs3;1;qs3;;a-1.0;\n"
        "/r/groups/qs3/a-1.0;0;a-1.0;;\n"
        "/r/groups/qs3/b-1.0;0;b-1.0;;\n"
        "/r/groups/qs4;1;qs4;;a-1.1;\n"
        "/r/groups/qs4/a-1.1;0;a-1.1;;\n");
    // The record that is not running is never pinged. The running one is asked for its status
    // first, then for context and thread information.
    EXPECT_EQ(services.pings, (std::vector<std::string> {"b-1.0 STATUS ", "b-1.0 INFO context", "b-1.0 INFO thread"}));
    EXPECT_TRUE(gLockFreeWhilePinging);
}

}  // namespace
