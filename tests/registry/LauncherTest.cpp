// Launching registered applications: real processes of the test peer, their process ids
// in the registry, and what the launcher hands over.
#include "RegistryDatabase.h"
#include "RegistryTestSupport.h"
#include "TressilTalkAlias.h"
#include "TressilTalkLaunchHandOver.h"
#include "TressilTalkLaunchNotice.h"
#include "TressilTalkLauncher.h"
#include "base/HostLog.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace registry_test;
using TressilTalkUtils::Launcher;

// What the peer wrote about how it was started.
std::map<std::string, std::string> waitForReport(const std::string& root, unsigned long pid)
{
    // The peer writes its report under a .part name and renames it when it is complete, so a file
    // that opens here can be read in one go.
    const std::string path = root + "/" + std::to_string(pid) + ".started";
    // A thousand tries 10 ms apart give the peer about ten seconds. After that the map comes back
    // empty, and a caller's at() throws, which fails the test.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::ifstream in(path);
        if (in) {
            std::map<std::string, std::string> report;
            for (std::string line; std::getline(in, line);) {
                // Split at the first '=', so a value may hold further ones; a line without any is
                // skipped.
                const auto eq = line.find('=');
                if (eq != std::string::npos)
                    report[line.substr(0, eq)] = line.substr(eq + 1);
            }
            return report;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// Splits at commas into a set, because the peer lists its descriptors in whatever order the
// directory gives them: "2,0,1" and "0,1,2" compare equal.
std::set<std::string> fields(const std::string& list)
{
    std::set<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        out.insert(item);
    return out;
}

// Stops a launched peer and answers whether the launcher then sees it gone.
bool stop(unsigned long pid)
{
    // The id must not be 0, for which kill would signal the test's own process group. The signal
    // only asks the peer to end, hence the polling below.
    kill(static_cast<pid_t>(pid), SIGTERM);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (!Launcher::isProcessRunning(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Writes the launcher's calls into a log it doesn't own. The destructor writes "done", so the log
// also shows that the launcher deleted the object, and when.
class RecordingHandOver : public TressilTalkUtils::LaunchHandOver {
public:
    explicit RecordingHandOver(std::vector<std::string>& log) : mLog(log) {}
    ~RecordingHandOver() override { mLog.push_back("done"); }
    void launched(unsigned long pid) override { mLog.push_back("launched " + std::to_string(pid)); }

private:
    std::vector<std::string>& mLog;
};

// The base class constructor makes this object the process's endpoint services, so merely
// declaring one in the fixture routes hand-overs here. An empty log means that no hand-over was
// begun.
class HandOverServices : public FakeEndpointServices {
public:
    TressilTalkUtils::LaunchHandOver* beginLaunchHandOver(const SoString& target, const SoString& params) override
    {
        log.push_back("begin " + str(target) + " " + str(params));
        return new RecordingHandOver(log);
    }
    std::vector<std::string> log;
};

// Gives each test a freshly written database, recording services and a connector of its own. The
// database member comes first because its constructor sets the environment and library folder that
// the connector relies on.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.fill();
        connector = new VlObjects::XRDConnector(SoString("host-1.0"), true, VlObjects::XRDConnector::kOrrinDomain);
        VlObjects::TressilTalkConnector::set(connector);
        ASSERT_TRUE(connector->isGood());
        // Cleared last, so that the tests can count entries exactly without any left by the set-up
        // or an earlier test.
        host::HostLog::Instance().Clear();
    }
    // Nothing is deleted here: a replaced connector is kept until the registry is shut down, which
    // the test environment does at the end of the program.
    void TearDown() override { VlObjects::TressilTalkConnector::set(nullptr); }

    // Answers the process id the registry recorded for the target, 0 if there is none. The check
    // is an EXPECT because a gtest ASSERT can't be used in a function that returns a value.
    unsigned long launch(const char* target, const char* params = "")
    {
        EXPECT_TRUE(connector->launchTarget(SoString(target), SoString(params), true, nullptr)) << target;
        return connector->getProcessID(SoString(target));
    }

    RegistryDatabase database;
    HandOverServices services;
    VlObjects::XRDConnector* connector = nullptr;
};

TEST_F(LaunchTest, ALaunchedPeerIsRecordedRunningAndGone)
{
    const unsigned long pid = launch("peer-1.0");
    ASSERT_GT(pid, 0u);
    const auto report = waitForReport(database.root, pid);
    // Its own executable as the only argument, none of our files, a session of its own.
    EXPECT_EQ(report.at("argv0"), database.peer);
    EXPECT_EQ(report.at("argc"), "1");
    EXPECT_EQ(fields(report.at("fds")), (std::set<std::string> {"0", "1", "2"}));
    // The peer reports "own" when its session id equals its process id, so a child left in the
    // test's session would show as "inherited".
    EXPECT_EQ(report.at("session"), "own");

    EXPECT_TRUE(Specifier("peer-1.0", false).isRunning());
    EXPECT_TRUE(services.probes.empty());  // answered from the process id
    connector->bringToFront(SoString("peer-1.0"), nullptr);
    const auto front = host::HostLog::Instance().EntriesOf("Launcher::bringToFront");
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].args, (std::vector<std::string> {database.peer, std::to_string(pid)}));
    const auto launches = host::HostLog::Instance().EntriesOf("Launcher::launch");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].args, (std::vector<std::string> {database.peer, "foreground", std::to_string(pid)}));

    // The exited child is reaped and no longer counts, nor does its id.
    ASSERT_TRUE(stop(pid));
    // With the process gone the answer can only come from a probe, and the fake services refuse it
    // because their running set is empty.
    EXPECT_FALSE(Specifier("peer-1.0", false).isRunning());
    connector->bringToFront(SoString("peer-1.0"), nullptr);
    // Still the one entry from before: bringing a dead process to the front logs nothing.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("Launcher::bringToFront").size(), 1u);
    // 0 is what the registry answers when no process is recorded, so it must count as not running.
    EXPECT_FALSE(Launcher::isProcessRunning(0));
}

// Launching peer_2-1.0 adds one record with the path of peer-1.0 but leaves the process id of
// peer-1.0 at 0. A second launch uses that record again, so the count grows by one in total.
TEST_F(LaunchTest, AnInstanceGetsARecordOfItsOwn)
{
    const int registered = connector->getNumberOfRegisteredApplications();
    const unsigned long first = launch("peer_2-1.0");
    ASSERT_GT(first, 0u);
    EXPECT_EQ(connector->getNumberOfRegisteredApplications(), registered + 1);
    EXPECT_EQ(connector->getProcessID(SoString("peer-1.0")), 0u);
    EXPECT_EQ(str(connector->getApplicationPath(SoString("peer_2-1.0"), SoString())), database.peer);

    // The record now holds the second id, and the first process still runs. Both ids are kept in
    // variables so that both peers can be stopped.
    const unsigned long second = launch("peer_2-1.0");
    EXPECT_NE(second, first);
    EXPECT_EQ(connector->getNumberOfRegisteredApplications(), registered + 1);
    EXPECT_TRUE(stop(first));
    EXPECT_TRUE(stop(second));
}

// Both executables are links to the same peer, so argv0 is what tells which path was started. The
// launcher follows the DeveloperApp link beside Peer.app and takes the executable inside that
// bundle, here DevPeer.
TEST_F(LaunchTest, ADeveloperAppBesideTheBundleIsStartedInstead)
{
    const std::string apps = database.root + "/Apps", dev = database.root + "/Dev";
    // mkdir makes one level at a time, so parents stand before their children.
    for (const std::string& folder :
        {apps, apps + "/Peer.app", apps + "/Peer.app/Contents", apps + "/Peer.app/Contents/MacOS", dev,
            dev + "/DevPeer.app", dev + "/DevPeer.app/Contents", dev + "/DevPeer.app/Contents/MacOS"})
        mkdir(folder.c_str(), 0700);
    ASSERT_EQ(symlink(database.peer.c_str(), (apps + "/Peer.app/Contents/MacOS/Peer").c_str()), 0);
    ASSERT_EQ(symlink(database.peer.c_str(), (dev + "/DevPeer.app/Contents/MacOS/DevPeer").c_str()), 0);

    const unsigned long bundled = launch("devpeer-1.0");
    EXPECT_EQ(waitForReport(database.root, bundled).at("argv0"), apps + "/Peer.app/Contents/MacOS/Peer");
    EXPECT_TRUE(stop(bundled));

    // The link is the only thing that changes between the two launches, so it alone accounts for
    // the different argv0.
    ASSERT_EQ(symlink((dev + "/DevPeer.app").c_str(), (apps + "/DeveloperApp").c_str()), 0);
    const unsigned long developer = launch("devpeer-1.0");
    EXPECT_EQ(waitForReport(database.root, developer).at("argv0"), dev + "/DevPeer.app/Contents/MacOS/DevPeer");
    EXPECT_TRUE(stop(developer));
    unlink((apps + "/DeveloperApp").c_str());
}

TEST_F(LaunchTest, AFailedLaunchRecordsNothing)
{
    const int registered = connector->getNumberOfRegisteredApplications();
    // 77 is a marker: finding it again after the failed launch shows that the record was left
    // alone, neither cleared nor overwritten.
    connector->setProcessID(SoString("broken-1.0"), 77);
    EXPECT_FALSE(connector->launchTarget(SoString("broken-1.0"), SoString("-x"), true, nullptr));
    EXPECT_EQ(connector->getProcessID(SoString("broken-1.0")), 77u);
    // A successful launch of an instance would add a record; the count below shows that a failed
    // one leaves none behind.
    EXPECT_FALSE(connector->launchTarget(SoString("broken_2-1.0"), SoString(), true, nullptr));
    EXPECT_FALSE(connector->launchTarget(SoString("unknown-1.0"), SoString(), true, nullptr));
    // A relative path would start whatever lies beside the working folder.
    ASSERT_EQ(chdir(database.root.c_str()), 0);
    EXPECT_FALSE(connector->launchTarget(SoString("relative-1.0"), SoString(), true, nullptr));
    EXPECT_EQ(connector->getNumberOfRegisteredApplications(), registered);
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("Launcher::launch").empty());
    // The first launch above did pass parameters, so this shows that no hand-over is begun when
    // the launch fails.
    EXPECT_TRUE(services.log.empty());
}

TEST_F(LaunchTest, ParametersAreHandedOverAroundTheLaunch)
{
    const unsigned long plain = launch("peer-1.0");
    EXPECT_TRUE(services.log.empty());
    const unsigned long pid = launch("peer-1.0", "-mode test");
    // The order matters: the hand-over begins before there is a process id, then learns the id,
    // and is deleted last. The launch without parameters above began none.
    EXPECT_EQ(services.log,
        (std::vector<std::string> {"begin peer-1.0 -mode test", "launched " + std::to_string(pid), "done"}));
    EXPECT_TRUE(stop(plain));
    EXPECT_TRUE(stop(pid));
}

TEST_F(LaunchTest, AWebAddressIsOpenedWithTheSendersName)
{
    // The sender is the main endpoint's name without instance, version and thread: "kod_2-19.0#x"
    // gives "kod". It is joined with '?' or, if the address already has a query, with '&'.
    // Characters that would break the query are percent-encoded, so "k&d=1 x" becomes
    // "k%26d%3D1%20x". An empty name still gives an empty sender.
    const struct {
        const char* address;
        const char* mainEndpoint;
        const char* opened;
    } cases[] = {
        {"https://apps.trusted.example/web", "kod_2-19.0#x", "https://apps.trusted.example/web?sender=kod"},
        {"https://apps.trusted.example/w?a=1", "kod-19.0", "https://apps.trusted.example/w?a=1&sender=kod"},
        {"https://apps.trusted.example/w", "k&d=1 x-1.0", "https://apps.trusted.example/w?sender=k%26d%3D1%20x"},
        {"https://apps.trusted.example/w", "", "https://apps.trusted.example/w?sender="},
    };
    for (const auto& c : cases) {
        host::HostLog::Instance().Clear();
        services.mainEndpoint = c.mainEndpoint;
        // Starts at 9 so that the 0 expected below must have been written by the launcher; opening
        // an address yields no process id.
        unsigned long pid = 9;
        const SoString params("-p");
        EXPECT_TRUE(Launcher::launch(SoString("web-1.0"), SoString(c.address), &params, 0, &pid));
        EXPECT_EQ(pid, 0u);
        const auto opened = host::HostLog::Instance().EntriesOf("Launcher::openURL");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].args, std::vector<std::string> {c.opened});
    }
    // Parameters were passed in every case, yet opening an address begins no hand-over.
    EXPECT_TRUE(services.log.empty());
    unsigned long pid = 9;
    EXPECT_FALSE(Launcher::launch(SoString("x-1.0"), SoString(), nullptr, 0, &pid));
    EXPECT_EQ(pid, 0u);
}

TEST(LaunchNotice, ParametersNeverLeaveTheirCommentLine)
{
    // The body is read as script, where a line break would end the comment and turn the rest into
    // code. Breaks are therefore written as escapes, including U+2028 and U+2029, which also end a
    // line in JavaScript. Backslashes are doubled, so a typed one can't be mistaken for an escape.
    // The last case shares its first two bytes with those separators and must pass unchanged. The
    // literals are split because "b" and "c" would otherwise be read as further hex digits.
    const struct {
        const char* params;
        const char* body;
    } cases[] = {
        {"-x 1", "// LAUNCHPARAMS:kod\n// -x 1\n"},
        {"a\nalert(1)", "// LAUNCHPARAMS:kod\n// a\\nalert(1)\n"},
        {"a\r\nb", "// LAUNCHPARAMS:kod\n// a\\r\\nb\n"},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
            "// LAUNCHPARAMS:kod\n// a\\u2028b\\u2029c\n"},
        {"back\\slash", "// LAUNCHPARAMS:kod\n// back\\\\slash\n"},
        {"\xE2\x80\xA0 kept", "// LAUNCHPARAMS:kod\n// \xE2\x80\xA0 kept\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(TressilTalkUtils::launchNoticeBody(SoString("LAUNCHPARAMS:kod"), SoString(c.params))), c.body)
            << c.params;
    // The heading is escaped in the same way, and empty parameters still get their comment line.
    EXPECT_EQ(str(TressilTalkUtils::launchNoticeBody(SoString("LAUNCHPARAMS:k\nx"), SoString())),
        "// LAUNCHPARAMS:k\\nx\n// \n");
}

TEST(Alias, ResolvesLinkChainsAndLeavesOtherPathsAlone)
{
    std::string root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/alias";
    mkdir(root.c_str(), 0700);
    char canonical[PATH_MAX];
    // The temporary folder may itself lie behind a link. The expected paths are built from its
    // real path, or they would differ from the resolved ones.
    ASSERT_NE(realpath(root.c_str(), canonical), nullptr);
    root = canonical;
    const std::string file = root + "/file", first = root + "/first", second = root + "/second";
    std::ofstream(file) << "x";
    ASSERT_EQ(symlink(file.c_str(), second.c_str()), 0);
    ASSERT_EQ(symlink(second.c_str(), first.c_str()), 0);
    ASSERT_EQ(symlink((root + "/nowhere").c_str(), (root + "/dangling").c_str()), 0);
    // A name of 1100 characters is longer than common file systems allow, so it can't be resolved
    // and must come back whole, not cut off.
    const std::string overlong = root + "/" + std::string(1100, 'a');
    const struct {
        std::string path;
        std::string resolved;
    } cases[] = {
        {file, file},
        {first, file},
        {second, file},
        {root + "/dangling", root + "/dangling"},
        {overlong, overlong},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(TressilTalkUtils::resolveAlias(SoString(c.path.c_str()))), c.resolved) << c.path;
}

}  // namespace
