#pragma once
// The installer database's tables, shared by the library and the tool that fills databases.
#include <sqlite3.h>

namespace installerdb {

// Creates the tables when missing; SQLITE_OK on success.
int createSchema(sqlite3* db);
// The database file: the installer-database setting.
char const* databasePath();

}  // namespace installerdb
