// installerdb-fill FIXTURE [DATABASE]: writes an installer database from a readable fixture.
// The database is the installer-database setting unless given; it is created when missing and
// its old contents are replaced. Fixture lines ('#' starts a comment line):
//   times ledg=<n> xrd=<n>              the two modification time stamps
//   domain <n> <subdomain>              starts a group of domain values
//   <key> = <value>                     a value of the current domain group
//   payload <code> <state> [<launch path>]   starts a payload
//   collection <name>                   the current payload belongs to the collection
//   data <domain> <key> = <value>       a value of the current payload
#include "Schema.h"

#include <sqlite3.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Strips spaces, tabs and the '\r' that lines of a CRLF fixture keep; blank text gives an empty
// string.
std::string trim(std::string const& s)
{
    auto b = s.find_first_not_of(" \t\r");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Runs one statement that returns no rows. Numbers are bound before texts whatever the column
// order, so the SQL must give its lowest parameters to the numbers, as the times insert does with
// value as ?1.
bool run(
    sqlite3* db, char const* sql, std::initializer_list<std::string> texts, std::initializer_list<long long> numbers)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    int index = 0;
    for (long long n : numbers)
        sqlite3_bind_int64(statement, ++index, n);
    for (auto const& t : texts)
        sqlite3_bind_text(statement, ++index, t.c_str(), -1, SQLITE_TRANSIENT);
    bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: installerdb-fill FIXTURE [DATABASE]\n";
        return 2;
    }
    // The fixture is opened before the old database is removed, so an unreadable one leaves that
    // database in place.
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "installerdb-fill: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::string path = argc == 3 ? argv[2] : installerdb::databasePath();
    // A missing file is no error here. Removing the old one puts a new file at the path, which
    // open sessions detect by device and inode.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK
        || installerdb::createSchema(db) != SQLITE_OK) {
        std::cerr << "installerdb-fill: cannot create " << path << "\n";
        // A failed open can still hand back a connection, so it is closed on this path too.
        sqlite3_close(db);
        return 1;
    }
    // One transaction covers all rows: after a bad line the connection closes without COMMIT,
    // which rolls them back and leaves the new tables empty.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    long long domain = 0;
    // The current group and payload carry over from line to line; both start empty, so a value
    // ahead of its header line is refused.
    std::string subdomain, payload;
    std::string line;
    int lineNumber = 0;
    bool ok = true;
    // Testing ok first stops before another line is read, so lineNumber still names the failing
    // line.
    while (ok && std::getline(in, line)) {
        ++lineNumber;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        std::string word;
        words >> word;
        if (word == "times") {
            std::string item;
            while (ok && words >> item) {
                auto eq = item.find('=');
                // "times ledg=5 xrd=7" stores two rows, under the names that the library's two
                // time stamp calls look up.
                ok = eq != std::string::npos
                    && run(db, "INSERT OR REPLACE INTO times (value, name) VALUES (?1, ?2)", {item.substr(0, eq)},
                        {std::stoll(item.substr(eq + 1))});
            }
        } else if (word == "domain") {
            words >> domain;
            // The rest of the line is taken, so a subdomain may hold spaces.
            std::getline(words, subdomain);
            subdomain = trim(subdomain);
            ok = !subdomain.empty();
        } else if (word == "payload") {
            long long state = 0;
            std::string launch;
            words >> payload >> state;
            std::getline(words, launch);
            launch = trim(launch);
            // NULLIF stores an absent launch path as NULL, which pdbGetAppLaunchPath answers with
            // 8.
            ok = run(db,
                "INSERT OR REPLACE INTO payloads (install_state, code, launch_path) VALUES (?1, ?2, NULLIF(?3, ''))",
                {payload, launch}, {state});
        } else if (word == "collection") {
            std::string name;
            std::getline(words, name);
            ok = !payload.empty()
                && run(
                    db, "INSERT OR REPLACE INTO collections (name, code) VALUES (?1, ?2)", {trim(name), payload}, {});
        } else if (word == "data") {
            // Kept apart from domain, so a data line does not change the group that later plain
            // values go into.
            long long payloadDomain = 0;
            words >> payloadDomain;
            std::string rest;
            std::getline(words, rest);
            auto eq = rest.find('=');
            // The first '=' splits the line, so a value may hold more of them: "data 3 url = a=b"
            // stores "a=b" under "url".
            ok = !payload.empty() && eq != std::string::npos
                && run(db, "INSERT OR REPLACE INTO payload_data (domain, code, key, value) VALUES (?1, ?2, ?3, ?4)",
                    {payload, trim(rest.substr(0, eq)), trim(rest.substr(eq + 1))}, {payloadDomain});
        } else {
            // A key whose first word is one of the keywords above never gets here. Replacing a
            // repeated key inserts a new row, which moves the key to the end of the rowid order.
            auto eq = text.find('=');
            ok = !subdomain.empty() && eq != std::string::npos
                && run(db, "INSERT OR REPLACE INTO domain_data (domain, subdomain, key, value) VALUES (?1, ?2, ?3, ?4)",
                    {subdomain, trim(text.substr(0, eq)), trim(text.substr(eq + 1))}, {domain});
        }
    }
    if (!ok) {
        std::cerr << "installerdb-fill: " << argv[1] << ":" << lineNumber << ": cannot read this line\n";
        sqlite3_close(db);
        return 1;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
