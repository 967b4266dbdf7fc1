// The main function of every test program: the tests run with a home folder (so a messaging
// identity), a runtime folder (so endpoint names) and a temporary folder of the program's own,
// made afresh and removed at the end. A host or peer the user has running then never answers
// a test, however the program is started (by CTest, by hand, from another folder).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr mode_t kPrivateFolder = 0700;  // the runtime folder must be the user's alone
// Endpoint sockets live in the runtime folder, and a socket's path has little room (fixtures
// make folders of their own below this one): a longer temporary folder is passed over for /tmp.
constexpr std::size_t kLongestBase = 32;

// A new folder under the temporary folder given (when absolute and short) or /tmp; empty when
// none could be made.
std::string MakeOwnFolder()
{
    char const* given = std::getenv("TMPDIR");
    std::string const base = given && *given == '/' && std::string(given).size() <= kLongestBase ? given : "/tmp";
    std::string pattern = base + "/vn.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

bool MakeFolder(std::string const& path)
{
    return mkdir(path.c_str(), kPrivateFolder) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string const own = MakeOwnFolder();
    if (own.empty() || !MakeFolder(own + "/home") || !MakeFolder(own + "/run")) {
        std::perror("cannot make the tests' own folders");
        return 1;
    }
    setenv("HOME", (own + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (own + "/run").c_str(), 1);
    setenv("TMPDIR", own.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    int const result = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(own, error);
    if (error)
        std::fprintf(stderr, "cannot remove %s: %s\n", own.c_str(), error.message().c_str());
    return result;
}
