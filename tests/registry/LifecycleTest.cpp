// The process's registry connector from start to shut-down. A program of its own: after
// the shut-down no connector can be installed again.
#include "RegistryDatabase.h"
#include "RegistryTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace registry_test;
using VlObjects::TressilTalkConnector;

TEST(ConnectorLifecycle, CreatedOnceAndGoneForGoodAfterExit)
{
    RegistryDatabase database;
    const std::string missing = database.root + "/missing.db";
    setenv("VN_INSTALLER_DB", missing.c_str(), 1);
    EXPECT_TRUE(TressilTalkConnector::InitTerm::init(SoString("host-1.0")));
    EXPECT_EQ(TressilTalkConnector::get(), nullptr);

    database.fill();
    setenv("VN_INSTALLER_DB", database.database.c_str(), 1);
    VlObjects::XRDConnector::setLedgFolder(SoString(INSTALLERDB_LIBRARY_FOLDER));
    EXPECT_TRUE(TressilTalkConnector::InitTerm::init(SoString("host-1.0")));
    TressilTalkConnector* connector = TressilTalkConnector::get();
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(str(connector->getName()), "XRD");
    EXPECT_EQ(str(connector->getApplicationSpecifier(-1)), "host-1.0");
    EXPECT_TRUE(Specifier("peer-1.0", true).isInstalled());
    EXPECT_TRUE(TressilTalkConnector::InitTerm::init(SoString("other-1.0")));
    EXPECT_EQ(TressilTalkConnector::get(), connector);

    // Replaced while a query on another thread may still hold it: the old one stays usable.
    auto* replacement = new MemoryConnector();
    TressilTalkConnector::set(replacement);
    EXPECT_EQ(TressilTalkConnector::get(), replacement);
    EXPECT_EQ(str(connector->getName()), "XRD");

    EXPECT_TRUE(TressilTalkConnector::InitTerm::exit());
    EXPECT_EQ(TressilTalkConnector::get(), nullptr);
    MemoryConnector late;
    TressilTalkConnector::set(&late);
    EXPECT_EQ(TressilTalkConnector::get(), nullptr);
    EXPECT_TRUE(TressilTalkConnector::InitTerm::init(SoString("host-1.0")));
    EXPECT_EQ(TressilTalkConnector::get(), nullptr);
    EXPECT_FALSE(Specifier("peer-1.0", true).isInstalled());
}

}  // namespace
