#pragma once
#include "XRDConnector.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace registry_test {

// An installer database of the test's own, written from the fixture by the fill tool,
// and the library that reads it loaded from the build's library folder.
class RegistryDatabase {
public:
    RegistryDatabase() : root(makeRoot()), database(root + "/installer.db"), peer(root + "/registry_peer")
    {
        // A copy of the peer of this test program's own, so that no other program's
        // peers are taken for it.
        std::ifstream from(REGISTRY_PEER, std::ios::binary);
        std::ofstream(peer, std::ios::binary) << from.rdbuf();
        chmod(peer.c_str(), 0700);
        setenv("VN_INSTALLER_DB", database.c_str(), 1);
        setenv("VN_TRUSTED_WEB_DOMAIN_SUFFIX", ".trusted.example", 1);
        setenv("REGISTRY_PEER_DIR", root.c_str(), 1);
        VlObjects::XRDConnector::setLedgFolder(VlObjects::SoString(INSTALLERDB_LIBRARY_FOLDER));
    }

    // Writes the database anew from the fixture and the lines after it, with the
    // placeholders filled in.
    void fill(const std::string& moreLines = std::string()) const
    {
        std::ifstream in(REGISTRY_FIXTURE);
        std::stringstream text;
        text << in.rdbuf() << moreLines;
        fillWith(text.str());
    }

    void fillWith(std::string fixture) const
    {
        replaceAll(fixture, "@PEER@", peer);
        replaceAll(fixture, "@ROOT@", root);
        const std::string filled = root + "/registry.fixture";
        std::ofstream(filled) << fixture;
        const std::string command = std::string(INSTALLERDB_FILL) + " " + filled + " " + database;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Runs SQL on the database in place, as an installer would.
    void change(const char* sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    const std::string root;
    const std::string database;
    const std::string peer;

private:
    static std::string makeRoot()
    {
        const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/registry";
        mkdir(folder.c_str(), 0700);
        char resolved[PATH_MAX];
        return realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
    }

    static void replaceAll(std::string& text, const std::string& from, const std::string& to)
    {
        for (std::string::size_type at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
};

}  // namespace registry_test
