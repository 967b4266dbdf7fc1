/*
 * Holds the table layout and the file path that the reading library and the filling tool have in
 * common.
 */
#include "Schema.h"
#include "InstallLayout.h"
#include <string>

namespace installerdb {

int createSchema(sqlite3* db)
{
    // The upsert and replace statements rely on these composite keys, and the key lists sort by
    // rowid, so the tables must keep both.
    static char const* const kSchema
        = "CREATE TABLE IF NOT EXISTS domain_data (domain INTEGER NOT NULL, subdomain TEXT NOT NULL,"
          " key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (domain, subdomain, key));"
          "CREATE TABLE IF NOT EXISTS payloads (code TEXT PRIMARY KEY, install_state INTEGER NOT NULL,"
          " launch_path TEXT);"
          "CREATE TABLE IF NOT EXISTS collections (name TEXT NOT NULL, code TEXT NOT NULL,"
          " PRIMARY KEY (name, code));"
          "CREATE TABLE IF NOT EXISTS payload_data (code TEXT NOT NULL, domain INTEGER NOT NULL,"
          " key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (code, domain, key));"
          "CREATE TABLE IF NOT EXISTS times (name TEXT PRIMARY KEY, value INTEGER NOT NULL);";
    return sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
}

char const* databasePath()
{
    // Keeps the text alive after the return, one per thread. The pointer is good until the same
    // thread calls again, so a caller that holds on to it must copy the text.
    static thread_local std::string path;
    path = vnos::InstallLayout::path(vnos::InstallLayout::kInstallerDatabase);
    return path.c_str();
}

}  // namespace installerdb
