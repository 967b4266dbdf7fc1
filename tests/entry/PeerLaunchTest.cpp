#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EntryApiFixture.h"
#include "TressilTalk.h"
#include "lt/PeerRequestMessages.h"

namespace entrytest {
namespace {

using kelcore::messaging::BroadcastMessage;

constexpr auto kChildRunsWithin = std::chrono::seconds(10);

// The peers' launch requests against an installer database of the test's own, where the
// welcome screen is a program of the test's that writes down the arguments it was started with,
// and the catalogue application is not installed. A program of its own: the registry is read once
// per process.
class PeerLaunchTest : public EntryApiTest {
protected:
    void SetUp() override
    {
        EntryApiTest::SetUp();
        mArguments = folder.Path() + "/arguments";
        // The path has a space and a quote: it is a path, not a command. The arguments file
        // appears whole (written aside, then renamed), so a reader never sees it half written.
        mProgram = folder.Write("welcome screen's",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + mArguments + ".part' && mv '" + mArguments + ".part' '" + mArguments
                + "'\n");
        ::chmod(mProgram.c_str(), 0755);
        std::string const registry = "times ledg=100 xrd=200\n"
                                     "domain 1 /quenfor/tressiltalk/kodlauncher-22.0\n"
                                     "Path = "
            + mProgram + "\n";
        std::string const database = folder.Path() + "/installer.db";
        setenv("VN_INSTALLER_DB", database.c_str(), 1);
        VlObjects::TressilTalk::setLedgFolder(VlObjects::SoString(INSTALLERDB_LIBRARY_FOLDER));
        std::string const fixture = folder.Write("registry.fixture", registry);
        ASSERT_EQ(std::system((std::string(INSTALLERDB_FILL) + " " + fixture + " " + database).c_str()), 0);
        VN::Initialize();
    }

    // The lines the program wrote, once it has run; empty when it never did.
    std::vector<std::string> ArgumentsOnceRun() const
    {
        auto const until = std::chrono::steady_clock::now() + kChildRunsWithin;
        while (::access(mArguments.c_str(), R_OK) != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream file(mArguments);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    std::string mProgram;
    std::string mArguments;
};

TEST_F(PeerLaunchTest, OnlyAnInstalledPeerIsLaunchedAndItsPathIsStartedAsAProgram)
{
    BroadcastMessage(LT::kStation_ScriptManager, LT::LaunchSRD());
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("BCW::LogEvent").empty()) << "not installed: nothing happens";
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("NSWorkspace::launchApplicationAtURL").empty());

    BroadcastMessage(LT::kStation_ScriptManager, LT::LaunchKODWelcomeScreen());
    std::vector<host::HostLog::Entry> const launches
        = host::HostLog::Instance().EntriesOf("NSWorkspace::launchApplicationAtURL");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].args.front(), mProgram);
    EXPECT_EQ(ArgumentsOnceRun(), (std::vector<std::string> {"-noSubLaunch"}));
    std::vector<host::HostLog::Entry> const events = host::HostLog::Instance().EntriesOf("BCW::LogEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args, (std::vector<std::string> {"Home Screen", "Info", "Launch"}));
}

}  // namespace
}  // namespace entrytest
