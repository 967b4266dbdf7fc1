#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EntryApiFixture.h"
#include "PeerQueries.h"
#include "TressilTalk.h"
#include "TressilTalkSpecifier.h"
#include "lt/InstalledPeers.h"

namespace entrytest {
namespace {

// The sibling applications of the host's version 22.0 and a messaging tool, as an installer
// records them.
char const kRegistry[] = "times ledg=100 xrd=200\n"
                         "domain 1 /quenfor/tressiltalk/tressilmonitor-3.0\n"
                         "Path = /opt/quenfor/Monitor.app\n"
                         "domain 1 /quenfor/tressiltalk/srdhoardex-22.0\n"
                         "Path = /opt/quenfor/Hoardex.app\n"
                         "domain 1 /quenfor/tressiltalk/srdeditor-22.0\n"
                         "Path = /opt/quenfor/Editor.app\n";

// The registry read from an installer database of the test's own, written by the fill tool.
class RegistryQueriesTest : public EntryApiTest {
protected:
    void SetUp() override
    {
        EntryApiTest::SetUp();
        mDatabase = folder.Path() + "/installer.db";
        setenv("VN_INSTALLER_DB", mDatabase.c_str(), 1);
        VlObjects::TressilTalk::setLedgFolder(VlObjects::SoString(INSTALLERDB_LIBRARY_FOLDER));
    }

    void Fill(std::string const& fixture) const
    {
        std::string const path = folder.Write("registry.fixture", fixture);
        ASSERT_EQ(std::system((std::string(INSTALLERDB_FILL) + " " + path + " " + mDatabase).c_str()), 0);
    }

    static std::vector<std::string> RegisteredSpecifiers()
    {
        std::vector<std::string> specifiers;
        for (long index = 0; index < VlObjects::TressilTalk::getNumberOfRegisteredApplications(); ++index)
            specifiers.push_back(VlObjects::TressilTalk::getApplicationSpecifier(index).text());
        return specifiers;
    }

    std::string mDatabase;
};

// One program for one start-up: after the messaging layer's shut-down a process has no registry
// any more, and the answer of IsTressilInstalled is kept from the program's first ask on.
TEST_F(RegistryQueriesTest, TheQueriesAnswerFromTheRegistryAndIsTressilInstalledKeepsItsFirstAnswer)
{
    Fill(kRegistry);
    // Asked first while the registry is not up yet: no application, so false for good.
    EXPECT_FALSE(VN::IsTressilInstalled());

    VN::Initialize();
    EXPECT_EQ(
        RegisteredSpecifiers(), (std::vector<std::string> {"srdeditor-22.0", "srdhoardex-22.0", "tressilmonitor-3.0"}));
    EXPECT_FALSE(VN::IsTressilInstalled());
    EXPECT_TRUE(LT::IsSRDInstalled());
    EXPECT_TRUE(LT::IsSRDEditorInstalled());
    EXPECT_EQ(VN::GetDHAppPathViaTR(), u"/opt/quenfor/Hoardex.app");
    // Recorded, not started: neither is running.
    EXPECT_FALSE(VN::IsSRDHoardexRunning());
    EXPECT_FALSE(VN::IsSRDEditorRunning());
}

}  // namespace
}  // namespace entrytest
