/*
 * Answers C calls about installed packages and their settings from one SQLite file. A session
 * query checks its arguments, asks database() for the connection, which may move to a newly
 * written file, binds a Statement and passes it to queryList or queryText, whose malloc copies
 * outlive the session. The time stamp and launch path calls take no session and open and close a
 * connection of their own. Connections are read-only, so the two domain-data writes report
 * SQLite's refusal through writeResult. The two session kinds share their code through templates.
 */
#include "InstallerDatabase.h"
#include "Schema.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A session is one connection to the database file, and which file that was: an installer
// that writes the database anew replaces the file, and the session then moves to the new one.
struct XrdSession {
    sqlite3* db;
    dev_t device;
    ino_t inode;
};
// A type of its own, so that a compiler tells the two kinds of handle apart. The templates below
// need the same member names as in XrdSession, and openSession fills them in this order.
struct LedgSession {
    sqlite3* db;
    dev_t device;
    ino_t inode;
};

namespace {

// Callers of the C interface see these numbers, so existing ones must keep their values.
enum Code : int {
    kOk = 0,
    kBadArgument = 1,
    kCannotOpen = 2,
    kDatabaseError = 3,
    kTooSmall = 4,
    kReadOnly = 5,
    kNotFound = 8
};

// Opens the existing database read-only: sessions never create or change it.
sqlite3* openExisting()
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and no empty database appears. NOMUTEX
    // drops SQLite's own lock on the connection, so one session must not be used by two threads at
    // once.
    if (sqlite3_open_v2(installerdb::databasePath(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // A step that meets another process's lock retries for up to 2 seconds before it fails.
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Reads the connection's last error, so it must run before any other call on db.
int writeResult(sqlite3* db, int rc)
{
    if (rc == SQLITE_DONE)
        return kOk;
    // The low byte of an extended code is the primary one, so SQLITE_READONLY_DBMOVED (1032 = 4 *
    // 256 + 8) counts as read-only too.
    return sqlite3_extended_errcode(db) == SQLITE_READONLY || (sqlite3_errcode(db) & 0xFF) == SQLITE_READONLY
        ? kReadOnly
        : kDatabaseError;
}

// Column text belongs to SQLite and is gone after the next step or finalize, hence the copy, made
// with malloc so that C callers can free() it. NULL becomes an empty text; a null result means no
// memory.
char* copyText(unsigned char const* text)
{
    char const* source = text ? reinterpret_cast<char const*>(text) : "";
    std::size_t size = std::strlen(source) + 1;
    char* out = static_cast<char*>(std::malloc(size));
    if (out)
        std::memcpy(out, source, size);
    return out;
}

// A prepared statement with its parameters bound in order: texts and integers.
class Statement {
public:
    Statement(sqlite3* db, char const* sql)
    {
        // A failed prepare or bind stays recorded in mOk: later binds do nothing and step()
        // returns SQLITE_ERROR, so callers need to check only the step.
        mOk = sqlite3_prepare_v2(db, sql, -1, &mStatement, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(mStatement); }
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    // Texts and numbers share one counter, so the calls must follow the order of ?1, ?2 and so on
    // in the SQL.
    Statement& text(char const* value)
    {
        mOk = mOk && sqlite3_bind_text(mStatement, ++mIndex, value, -1, SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& number(sqlite3_int64 value)
    {
        mOk = mOk && sqlite3_bind_int64(mStatement, ++mIndex, value) == SQLITE_OK;
        return *this;
    }
    bool ok() const { return mOk; }
    int step() { return mOk ? sqlite3_step(mStatement) : SQLITE_ERROR; }
    unsigned char const* column(int i) { return sqlite3_column_text(mStatement, i); }
    sqlite3_int64 integer(int i) { return sqlite3_column_int64(mStatement, i); }

private:
    sqlite3_stmt* mStatement = nullptr;
    int mIndex = 0;
    bool mOk = false;
};

// Runs a query and returns its first column as a null-terminated list (8 when empty).
int queryList(Statement& statement, char*** out)
{
    std::vector<char*> items;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        items.push_back(copyText(statement.column(0)));
    // An error part way gives no partial list, so the rows copied so far are freed.
    if (rc != SQLITE_DONE) {
        for (char* item : items)
            std::free(item);
        return kDatabaseError;
    }
    // The callers have already set *out to null, so an empty result leaves them nothing to free.
    if (items.empty())
        return kNotFound;
    // One slot more than the items, for the closing null: two rows take three pointers.
    char** list = static_cast<char**>(std::malloc((items.size() + 1) * sizeof(char*)));
    if (!list)
        return kDatabaseError;
    for (std::size_t i = 0; i < items.size(); ++i)
        list[i] = items[i];
    list[items.size()] = nullptr;
    *out = list;
    return kOk;
}

// Reads one row only; the callers filter by a full primary key, so there is at most one.
int queryText(Statement& statement, char** out)
{
    int rc = statement.step();
    if (rc == SQLITE_DONE)
        return kNotFound;
    if (rc != SQLITE_ROW)
        return kDatabaseError;
    *out = copyText(statement.column(0));
    return *out ? kOk : kDatabaseError;
}

int readTime(char const* name, uint64_t* time)
{
    if (!time)
        return kBadArgument;
    *time = 0;
    sqlite3* db = openExisting();
    if (!db)
        return kCannotOpen;
    int result;
    {
        // The inner block finalizes the statement before sqlite3_close, which refuses to close a
        // connection that still has one.
        Statement statement(db, "SELECT value FROM times WHERE name = ?1");
        statement.text(name);
        int rc = statement.step();
        result = rc == SQLITE_ROW ? kOk : rc == SQLITE_DONE ? kNotFound : kDatabaseError;
        if (rc == SQLITE_ROW)
            *time = uint64_t(statement.integer(0));
    }
    sqlite3_close(db);
    return result;
}

bool fileAtPath(struct stat& file)
{
    return stat(installerdb::databasePath(), &file) == 0;
}

// Both kinds of session are one connection to the existing database.
template <class Session>
int openSession(Session** session)
{
    if (!session)
        return kBadArgument;
    *session = nullptr;
    // The file is looked at first: should it be replaced before the open, the next call
    // only opens it once more.
    struct stat file = {};
    // If the file cannot be looked at, zeros are stored, so the next call takes the file at the
    // path for a different one and opens it.
    const bool known = fileAtPath(file);
    sqlite3* db = openExisting();
    if (!db)
        return kCannotOpen;
    *session = new Session {db, known ? file.st_dev : 0, known ? file.st_ino : 0};
    return kOk;
}

// The session's connection, opened again when another file has taken the path; while
// the path is empty or the new file does not open, the old connection goes on.
template <class Session>
sqlite3* database(Session* session)
{
    struct stat file = {};
    // Device and inode identify the file, not its time or content: changes made within the same
    // file are seen through the open connection.
    if (!fileAtPath(file) || (file.st_dev == session->device && file.st_ino == session->inode))
        return session->db;
    sqlite3* db = openExisting();
    if (db) {
        // No statement is open on the old connection, since each call's Statement ends with that
        // call. A pointer from an earlier database() call is invalid from here on.
        sqlite3_close(session->db);
        session->db = db;
        session->device = file.st_dev;
        session->inode = file.st_ino;
    }
    return session->db;
}

// Frees the session itself, so the handle must not be used or closed again; texts and lists
// already returned stay valid.
template <class Session>
int closeSession(Session* session)
{
    if (!session)
        return kBadArgument;
    sqlite3_close(session->db);
    delete session;
    return kOk;
}

}  // namespace

extern "C" {

int xrdOpenSessionNoCreate(XrdSession** session)
{
    return openSession(session);
}
int xrdCloseSession(XrdSession* session)
{
    return closeSession(session);
}

int xrdGetDomainDataSubdomains(XrdSession* session, uint32_t domain, char*** subdomains)
{
    if (!session || !subdomains)
        return kBadArgument;
    *subdomains = nullptr;
    // DISTINCT is needed because the table repeats the subdomain on the row of each of its keys.
    Statement statement(
        database(session), "SELECT DISTINCT subdomain FROM domain_data WHERE domain = ?1 ORDER BY subdomain");
    statement.number(domain);
    return queryList(statement, subdomains);
}

int xrdGetDomainDataKeys(XrdSession* session, uint32_t domain, char const* subdomain, char*** keys)
{
    if (!session || !subdomain || !keys)
        return kBadArgument;
    *keys = nullptr;
    // Ordering by rowid lists the keys as they were inserted, not by name.
    Statement statement(
        database(session), "SELECT key FROM domain_data WHERE domain = ?1 AND subdomain = ?2 ORDER BY rowid");
    statement.number(domain).text(subdomain);
    return queryList(statement, keys);
}

int xrdGetDomainData(XrdSession* session, uint32_t domain, char const* subdomain, char const* key, char** value)
{
    if (!session || !subdomain || !key || !value)
        return kBadArgument;
    *value = nullptr;
    Statement statement(
        database(session), "SELECT value FROM domain_data WHERE domain = ?1 AND subdomain = ?2 AND key = ?3");
    statement.number(domain).text(subdomain).text(key);
    return queryText(statement, value);
}

int xrdSetDomainData(XrdSession* session, uint32_t domain, char const* subdomain, char const* key, char const* value)
{
    if (!session || !subdomain || !key || !value)
        return kBadArgument;
    sqlite3* db = database(session);
    // The upsert changes an existing row in place, so the key would keep its rowid and its
    // position in the key list. On a read-only connection the step fails and the result is 5.
    Statement statement(db,
        "INSERT INTO domain_data (domain, subdomain, key, value) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (domain, subdomain, key) DO UPDATE SET value = excluded.value");
    statement.number(domain).text(subdomain).text(key).text(value);
    return writeResult(db, statement.step());
}

int xrdRemoveDomainData(XrdSession* session, uint32_t domain, char const* subdomain, char const* key)
{
    if (!session || !subdomain || !key)
        return kBadArgument;
    sqlite3* db = database(session);
    Statement statement(db, "DELETE FROM domain_data WHERE domain = ?1 AND subdomain = ?2 AND key = ?3");
    statement.number(domain).text(subdomain).text(key);
    int result = writeResult(db, statement.step());
    // The change count is read only after a successful step, because a failed one leaves the count
    // of an earlier statement.
    return result != kOk ? result : sqlite3_changes(db) > 0 ? kOk : kNotFound;
}

int xrdGetLastModTime(uint64_t* time)
{
    return readTime("xrd", time);
}

int ledgOpenSession(LedgSession** session)
{
    return openSession(session);
}
int ledgCloseSession(LedgSession* session)
{
    return closeSession(session);
}

int ledgGetCollectionPayloads(LedgSession* session, uint32_t installState, char const* collection, char*** codes)
{
    if (!session || !collection || !codes)
        return kBadArgument;
    *codes = nullptr;
    // The join drops collection entries whose code has no payload row; (name, code) is unique, so
    // no code comes twice.
    Statement statement(database(session),
        "SELECT p.code FROM payloads p JOIN collections c ON c.code = p.code"
        " WHERE p.install_state = ?1 AND c.name = ?2 ORDER BY p.code");
    statement.number(installState).text(collection);
    return queryList(statement, codes);
}

int ledgGetPayloadDataKeys(LedgSession* session, char const* code, uint32_t domain, char*** keys)
{
    if (!session || !code || !keys)
        return kBadArgument;
    *keys = nullptr;
    Statement statement(
        database(session), "SELECT key FROM payload_data WHERE code = ?1 AND domain = ?2 ORDER BY rowid");
    statement.text(code).number(domain);
    return queryList(statement, keys);
}

int ledgGetPayloadData(LedgSession* session, char const* code, uint32_t domain, char const* key, char** value)
{
    if (!session || !code || !key || !value)
        return kBadArgument;
    *value = nullptr;
    Statement statement(
        database(session), "SELECT value FROM payload_data WHERE code = ?1 AND domain = ?2 AND key = ?3");
    statement.text(code).number(domain).text(key);
    return queryText(statement, value);
}

int ledgGetPayloads(LedgSession* session, uint32_t installState, char*** codes)
{
    if (!session || !codes)
        return kBadArgument;
    *codes = nullptr;
    // The state must match exactly; it is not taken as a minimum or as a set of bits.
    Statement statement(database(session), "SELECT code FROM payloads WHERE install_state = ?1 ORDER BY code");
    statement.number(installState);
    return queryList(statement, codes);
}

int ledgGetLastModTime(uint64_t* time)
{
    return readTime("ledg", time);
}

int pdbGetAppLaunchPath(char const* code, char* buffer, size_t* size)
{
    // A null buffer is allowed when *size is 0, which lets a caller ask for the needed size first.
    if (!code || !size || (!buffer && *size))
        return kBadArgument;
    sqlite3* db = openExisting();
    if (!db)
        return kCannotOpen;
    int result;
    {
        // IS NOT NULL makes a payload without a launch path answer 8 and keeps a null pointer from
        // reaching the std::string below.
        Statement statement(db, "SELECT launch_path FROM payloads WHERE code = ?1 AND launch_path IS NOT NULL");
        statement.text(code);
        int rc = statement.step();
        if (rc == SQLITE_ROW) {
            std::string path = reinterpret_cast<char const*>(statement.column(0));
            std::size_t needed = path.size() + 1;
            // "/opt/a" needs 7 bytes with its NUL: a size of 6 gives 4 and sets *size to 7, while
            // a size of 7 is filled.
            if (*size < needed) {
                result = kTooSmall;
            } else {
                std::memcpy(buffer, path.c_str(), needed);
                result = kOk;
            }
            *size = needed;
        } else {
            result = rc == SQLITE_DONE ? kNotFound : kDatabaseError;
        }
    }
    sqlite3_close(db);
    return result;
}

}  // extern "C"
