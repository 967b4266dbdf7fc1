/*
 * Loads the installer database library at run time and calls its C functions through pointers
 * bound by name. SetUp points the library at a database path through the environment, and fill
 * runs a helper program that loads a fixture, so tests that expect data call it before opening a
 * session. In these tests 0 means success, 2 that the database is absent, 4 that a buffer is too
 * small, 5 that a change is refused and 8 that nothing was found. Strings and lists handed out
 * belong to the caller, who frees them.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "InstallerDatabase.h"

namespace {

// The library as the registry uses it: loaded by its path, functions bound by name.
class InstallerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/installer.db";
        // Set before the library is loaded, so the path is in place whenever the library looks for
        // it. The final 1 replaces a value already in the environment.
        setenv("VN_INSTALLER_DB", database.c_str(), 1);
        // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and
        // RTLD_LOCAL keeps the library's names out of the global lookup.
        library = dlopen(INSTALLERDB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // TearDown runs even after the fatal check in SetUp has failed, and then there is no
        // handle to close.
        if (library)
            dlclose(library);
    }

    // The cast is unchecked: F must match the exported function's signature exactly, and an
    // unknown name gives a null pointer that must not be called.
    template <class F>
    F bind(char const* name)
    {
        return reinterpret_cast<F>(dlsym(library, name));
    }

    void fill()
    {
        // The helper is a child process and inherits VN_INSTALLER_DB from SetUp.
        std::string command = std::string(INSTALLERDB_FILL) + " " + INSTALLERDB_FIXTURE;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Copies a null-terminated array of malloc'd strings in order, then frees the strings and the
    // array. A null list gives an empty vector. The caller's pointer is dangling afterwards until
    // another call sets it.
    static std::vector<std::string> take(char** list)
    {
        std::vector<std::string> out;
        for (char** item = list; item && *item; ++item) {
            out.emplace_back(*item);
            std::free(*item);
        }
        std::free(list);
        return out;
    }

    std::string database;
    void* library = nullptr;
};

}  // namespace

// Needs a temporary folder that holds no installer.db yet, since SetUp only names the file and
// removes nothing.
TEST_F(InstallerDatabaseTest, SessionsNeverCreateTheDatabase)
{
    auto open = bind<int (*)(XrdSession**)>("xrdOpenSessionNoCreate");
    auto openLedg = bind<int (*)(LedgSession**)>("ledgOpenSession");
    // A non-null start value shows that the failing call itself clears the pointer; the 7 in time
    // below serves the same purpose.
    XrdSession* session = reinterpret_cast<XrdSession*>(1);
    EXPECT_EQ(open(&session), 2);
    EXPECT_EQ(session, nullptr);
    LedgSession* ledg = nullptr;
    EXPECT_EQ(openLedg(&ledg), 2);
    struct stat st {};
    EXPECT_NE(stat(database.c_str(), &st), 0);
    uint64_t time = 7;
    EXPECT_EQ(bind<int (*)(uint64_t*)>("xrdGetLastModTime")(&time), 2);
    EXPECT_EQ(time, 0u);
}

TEST_F(InstallerDatabaseTest, DomainDataFromAFixture)
{
    fill();
    XrdSession* session = nullptr;
    ASSERT_EQ(bind<int (*)(XrdSession**)>("xrdOpenSessionNoCreate")(&session), 0);
    auto subdomains = bind<int (*)(XrdSession*, uint32_t, char***)>("xrdGetDomainDataSubdomains");
    auto keys = bind<int (*)(XrdSession*, uint32_t, char const*, char***)>("xrdGetDomainDataKeys");
    auto get = bind<int (*)(XrdSession*, uint32_t, char const*, char const*, char**)>("xrdGetDomainData");
    auto set = bind<int (*)(XrdSession*, uint32_t, char const*, char const*, char const*)>("xrdSetDomainData");
    auto remove = bind<int (*)(XrdSession*, uint32_t, char const*, char const*)>("xrdRemoveDomainData");

    char** list = nullptr;
    ASSERT_EQ(subdomains(session, 1, &list), 0);
    // A quote and SQL words inside a subdomain name must come back as plain text, and the lookup
    // further down uses the same name as a key.
    EXPECT_EQ(take(list),
        (std::vector<std::string> {"/quenfor/tressiltalk/groups",
            "/quenfor/tressiltalk/o'brien; DROP TABLE domain_data;--", "/quenfor/tressiltalk/srdeditor-12.0"}));
    EXPECT_EQ(subdomains(session, 3, &list), 8);
    // The pointer still held the freed list from before, so null proves that the call reset it.
    EXPECT_EQ(list, nullptr);

    ASSERT_EQ(keys(session, 1, "/quenfor/tressiltalk/srdeditor-12.0", &list), 0);
    EXPECT_EQ(take(list), (std::vector<std::string> {"Specifier", "Path", "TressilTalkVersion"}));

    char* value = nullptr;
    ASSERT_EQ(get(session, 1, "/quenfor/tressiltalk/o'brien; DROP TABLE domain_data;--", "Specifier", &value), 0);
    EXPECT_STREQ(value, "quoted'name");
    std::free(value);
    EXPECT_EQ(get(session, 1, "/quenfor/tressiltalk/srdeditor-12.0", "Missing", &value), 8);

    // Sessions read; they never change the installer's data.
    EXPECT_EQ(set(session, 1, "/quenfor/tressiltalk/srdeditor-12.0", "Path", "/elsewhere"), 5);
    EXPECT_EQ(remove(session, 1, "/quenfor/tressiltalk/srdeditor-12.0", "Path"), 5);
    // Reading Path again through the same session shows that the two refused calls left its value
    // alone.
    ASSERT_EQ(get(session, 1, "/quenfor/tressiltalk/srdeditor-12.0", "Path", &value), 0);
    EXPECT_STREQ(value, "/opt/srd/Editor.app");
    std::free(value);
    EXPECT_EQ(bind<int (*)(XrdSession*)>("xrdCloseSession")(session), 0);

    uint64_t time = 0;
    EXPECT_EQ(bind<int (*)(uint64_t*)>("xrdGetLastModTime")(&time), 0);
    EXPECT_EQ(time, 200u);
    EXPECT_EQ(bind<int (*)(uint64_t*)>("ledgGetLastModTime")(&time), 0);
    EXPECT_EQ(time, 100u);
}

TEST_F(InstallerDatabaseTest, PayloadsAndLaunchPaths)
{
    fill();
    LedgSession* session = nullptr;
    ASSERT_EQ(bind<int (*)(LedgSession**)>("ledgOpenSession")(&session), 0);
    auto collection = bind<int (*)(LedgSession*, uint32_t, char const*, char***)>("ledgGetCollectionPayloads");
    auto payloads = bind<int (*)(LedgSession*, uint32_t, char***)>("ledgGetPayloads");
    auto keys = bind<int (*)(LedgSession*, char const*, uint32_t, char***)>("ledgGetPayloadDataKeys");
    auto data = bind<int (*)(LedgSession*, char const*, uint32_t, char const*, char**)>("ledgGetPayloadData");
    auto launchPath = bind<int (*)(char const*, char*, size_t*)>("pdbGetAppLaunchPath");

    char** list = nullptr;
    ASSERT_EQ(collection(session, 4, "OrrinDataCollectionActingAsADomain", &list), 0);
    EXPECT_EQ(take(list), (std::vector<std::string> {"{A1B2}"}));
    EXPECT_EQ(collection(session, 2, "OrrinDataCollectionActingAsADomain", &list), 8);
    ASSERT_EQ(payloads(session, 2, &list), 0);
    EXPECT_EQ(take(list), (std::vector<std::string> {"{FFFF}"}));
    ASSERT_EQ(keys(session, "{A1B2}", 0, &list), 0);
    EXPECT_EQ(take(list), (std::vector<std::string> {"TressilTalkCode"}));
    char* value = nullptr;
    ASSERT_EQ(data(session, "{A1B2}", 4, "ZRPConfigPath", &value), 0);
    EXPECT_STREQ(value, "/opt/srd/config/zrp.xml");
    std::free(value);

    char small[8];
    size_t size = sizeof small;
    EXPECT_EQ(launchPath("{A1B2}", small, &size), 4);
    // The size goes in as the buffer's capacity and comes back as the space needed: the path has
    // 41 characters, so 42 with its terminator. A second call with a buffer of that size then
    // succeeds.
    EXPECT_EQ(size, std::string("/opt/srd/Editor.app/Contents/MacOS/Editor").size() + 1);
    std::vector<char> buffer(size);
    EXPECT_EQ(launchPath("{A1B2}", buffer.data(), &size), 0);
    EXPECT_STREQ(buffer.data(), "/opt/srd/Editor.app/Contents/MacOS/Editor");
    size = buffer.size();
    EXPECT_EQ(launchPath("{FFFF}", buffer.data(), &size), 8);
    EXPECT_EQ(bind<int (*)(LedgSession*)>("ledgCloseSession")(session), 0);
}

// Looks only at whether the names can be found unmangled; signatures are not checked here.
TEST_F(InstallerDatabaseTest, ExportsEveryBoundFunction)
{
    for (char const* name : {"xrdOpenSessionNoCreate", "xrdCloseSession", "xrdGetDomainDataSubdomains",
             "xrdGetDomainDataKeys", "xrdGetDomainData", "xrdSetDomainData", "xrdRemoveDomainData", "ledgOpenSession",
             "ledgCloseSession", "ledgGetCollectionPayloads", "ledgGetPayloadDataKeys", "ledgGetPayloadData",
             "ledgGetPayloads", "ledgGetLastModTime", "xrdGetLastModTime", "pdbGetAppLaunchPath"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
}
