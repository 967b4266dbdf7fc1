// The process's registry connector from start to shut-down and start again. A program of
// its own: it shuts the messaging layer down.
#include "RegistryDatabase.h"
#include "RegistryTestSupport.h"
#include "TressilTalkInitTerm.h"

#include <gtest/gtest.h>

namespace {

using namespace registry_test;
using VlObjects::TressilTalkConnector;

// Counts its deletions, so that a connector nobody deletes shows.
class CountedConnector : public MemoryConnector {
public:
    // The counter belongs to the test and must outlive the connector, whose destructor writes to
    // it.
    explicit CountedConnector(int& deleted) : mDeleted(deleted) {}
    ~CountedConnector() override { ++mDeleted; }

private:
    int& mDeleted;
};

// Walks one process through a start without a database, a start with one, a replacement, a
// shut-down, and a connector given after that shut-down.
TEST(ConnectorLifecycle, CreatedOnceReplacedAndMadeAgainAfterExit)
{
    RegistryDatabase database;
    const std::string missing = database.root + "/missing.db";
    // Set after the RegistryDatabase constructor, which points the variable at its own file. A
    // missing database is no failure: init answers true and there is simply no connector.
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
    // A second init under another name succeeds but keeps the connector that is there, as the
    // unchanged pointer shows.
    EXPECT_TRUE(TressilTalkConnector::InitTerm::init(SoString("other-1.0")));
    EXPECT_EQ(TressilTalkConnector::get(), connector);

    // Replaced while a query on another thread may still hold it: the old one stays usable.
    auto* replacement = new MemoryConnector();
    // The registry takes the connector over, so the test doesn't delete it.
    TressilTalkConnector::set(replacement);
    EXPECT_EQ(TressilTalkConnector::get(), replacement);
    EXPECT_EQ(str(connector->getName()), "XRD");

    // Ends the life of the connectors handled so far; neither pointer may be used after this.
    EXPECT_TRUE(TressilTalkConnector::InitTerm::exit());
    EXPECT_EQ(TressilTalkConnector::get(), nullptr);
    EXPECT_FALSE(Specifier("peer-1.0", true).isInstalled());

    // One given after the shut-down is the process's: in use, and deleted by the next
    // shut-down.
    int deleted = 0;
    auto* late = new CountedConnector(deleted);
    // Added before the connector is installed, so that the first query already finds it. add()
    // supplies a path, without which the record would not count as installed.
    late->add("late-1.0");
    TressilTalkConnector::set(late);
    EXPECT_EQ(TressilTalkConnector::get(), late);
    EXPECT_TRUE(Specifier("late-1.0", true).isInstalled());
    EXPECT_TRUE(TressilTalkConnector::InitTerm::init(SoString("host-1.0")));
    // init finds a connector in place and leaves it there, although an exit lies between the two
    // starts.
    EXPECT_EQ(TressilTalkConnector::get(), late);
    EXPECT_TRUE(TressilTalkConnector::InitTerm::exit());
    // Exactly 1: 0 would mean a leak, 2 a double deletion.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(TressilTalkConnector::get(), nullptr);
}

// Starts and stops the whole messaging layer three times in one process. The first name comes back
// in the third round, so a start under a name used before is covered as well.
TEST(ConnectorLifecycle, EveryStartOfTheMessagingLayerHasARegistry)
{
    RegistryDatabase database;
    database.fill();
    const struct {
        const char* own;
    } starts[] = {{"host-1.0"}, {"host-2.0"}, {"host-1.0"}};
    for (const auto& start : starts) {
        VlObjects::XRDConnector::setLedgFolder(SoString(INSTALLERDB_LIBRARY_FOLDER));
        ASSERT_TRUE(VlObjects::TressilTalk::InitTerm::init(SoString(start.own), true)) << start.own;
        // Fetched again in each round, since the exit at the end of the round takes the connector
        // away.
        TressilTalkConnector* connector = TressilTalkConnector::get();
        ASSERT_NE(connector, nullptr) << start.own;
        EXPECT_EQ(str(connector->getName()), "XRD");
        EXPECT_EQ(str(connector->getApplicationSpecifier(-1)), start.own);
        EXPECT_TRUE(Specifier("peer-1.0", true).isInstalled()) << start.own;
        EXPECT_EQ(str(Specifier("catalog-12.0", true).getApplicationPath(nullptr)), "/opt/quenfor/Catalog.app");
        EXPECT_TRUE(VlObjects::TressilTalk::InitTerm::exit()) << start.own;
        EXPECT_EQ(TressilTalkConnector::get(), nullptr);
        // Checked after each exit, so an installed peer in the next round must come from that
        // round's own registry and not from a leftover one.
        EXPECT_FALSE(Specifier("peer-1.0", true).isInstalled());
    }
}

}  // namespace
