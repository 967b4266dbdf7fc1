/*
 * Checks the keyed digest and the user id against the files kept in .quenfor below HOME. Most
 * cases prepare a home folder of their own, let the helper program compute a digest there through
 * digestInChild, and compare it with expectedDigest, computed from the known key or from the key
 * file as it stands afterwards. Running the helper as a separate process lets each case choose its
 * HOME while this process keeps its own. The user id case and part of the agreement case call the
 * library directly, and so work in the test program's own home.
 */
#include "ChildProcess.h"
#include "TressilTalkIdentity.h"

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What every peer computes: SHA-1 over key + "+" + text + "+" + key, "%X" per byte.
std::string expectedDigest(const std::string& key, const std::string& text)
{
    const std::string data = key + "+" + text + "+" + key;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    std::string hex;
    for (unsigned char byte : digest) {
        char digits[4];
        // No leading zero is written: the bytes 01 AB become "1AB", so a digest has between 20 and
        // 40 digits.
        std::snprintf(digits, sizeof digits, "%X", byte);
        hex += digits;
    }
    return hex;
}

// A file that cannot be opened reads as empty text, so a missing key shows up as a failed
// isIdentifier check.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text, mode_t mode = 0600)
{
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before its mode changes. chmod then sets the exact mode, which creating the file would leave
    // to the umask.
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

// Hidden names are included, so a temporary file left beside the key would be noticed. A folder
// that cannot be opened gives an empty set.
std::set<std::string> folderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Uses lstat, so a link is judged itself and not its target. For a missing path the zeroed struct
// gives mode 0, which none of the cases expect.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Accepts 16 to 32 upper-case hex digits and nothing else; a line end or a lower-case letter makes
// it fail.
bool isIdentifier(const std::string& text)
{
    if (text.size() < 16 || text.size() > 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

class IdentityTest : public ::testing::Test {
protected:
    // A home folder of its own for one case, below the test program's home.
    std::string makeHome(const std::string& name)
    {
        const std::string home = std::string(std::getenv("HOME")) + "/homes/" + name;
        mkdir((std::string(std::getenv("HOME")) + "/homes").c_str(), 0700);
        mkdir(home.c_str(), 0700);
        return home;
    }

    // The digest that a second process with that home (none when empty) prints.
    static std::string digestInChild(const std::optional<std::string>& home, const std::string& text)
    {
        testsupport::ChildProcess child({IDENTITY_HELPER, text}, {{"HOME", home}});
        EXPECT_TRUE(child.Started());
        int exitCode = -1;
        std::string output = child.Finish(&exitCode);
        EXPECT_EQ(0, exitCode);
        // The helper ends its output with a line end, which is not part of the digest. When there
        // is no digest, its output is only that line end and the result is empty.
        if (!output.empty() && output.back() == '\n')
            output.pop_back();
        return output;
    }
};

TEST_F(IdentityTest, FreshHomeCreatesFolderAndKeyFileWithTheirModes)
{
    struct Case {
        mode_t umask;
        mode_t folderMode;
    };
    // Never writable by group or others, whatever the umask lets through.
    const Case cases[] = {{0, 0751}, {022, 0751}, {077, 0700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.umask);
        // The mask goes into the name in decimal, so 022 gives "fresh18" and 077 gives "fresh63".
        // The home is made before the umask changes, so its own mode does not depend on the case.
        const std::string home = makeHome("fresh" + std::to_string(c.umask));
        // The child inherits the umask, so it has to be set before the start and put back
        // afterwards, as it holds for the whole process. Mask 022 takes nothing from 0751, while
        // 077 leaves 0700.
        const mode_t previous = umask(c.umask);
        const std::string digest = digestInChild(home, "abc");
        umask(previous);

        const std::string folder = home + "/.quenfor";
        EXPECT_EQ(c.folderMode, modeOf(folder));
        EXPECT_EQ(0600u, modeOf(folder + "/md5"));
        EXPECT_EQ(std::set<std::string> {"md5"}, folderEntries(folder));
        // Read only after the child has ended, since it is the child that makes the key.
        const std::string key = readFile(folder + "/md5");
        EXPECT_TRUE(isIdentifier(key)) << key;
        EXPECT_EQ(expectedDigest(key, "abc"), digest);
    }
}

TEST_F(IdentityTest, ProcessesOfOneUserAgreeAndOfAnotherDiffer)
{
    // This call comes first, so a key exists in the test program's home by the time the child runs
    // there; the child must use that key and not make another.
    const std::string ownDigest = TressilTalkUtils::getMD5(VlObjects::SoString("hello world")).text();
    EXPECT_EQ(ownDigest, digestInChild(std::string(std::getenv("HOME")), "hello world"));
    EXPECT_EQ(expectedDigest(readFile(std::string(std::getenv("HOME")) + "/.quenfor/md5"), "hello world"), ownDigest);

    // The same text under another home's key must differ, and so must another text under the same
    // key.
    EXPECT_NE(ownDigest, digestInChild(makeHome("otheruser"), "hello world"));
    EXPECT_NE(ownDigest, TressilTalkUtils::getMD5(VlObjects::SoString("hello world!")).text());
}

TEST_F(IdentityTest, ProcessesStartingAtOnceEndWithOneKey)
{
    // Without a key file, and with one that each of them replaces.
    const std::optional<std::string> startingKeys[] = {std::nullopt, std::string()};
    int index = 0;
    for (const std::optional<std::string>& startingKey : startingKeys) {
        SCOPED_TRACE(startingKey ? "empty key file" : "no key file");
        const std::string home = makeHome("race" + std::to_string(index++));
        if (startingKey) {
            mkdir((home + "/.quenfor").c_str(), 0700);
            writeFile(home + "/.quenfor/md5", *startingKey);
        }
        std::vector<std::unique_ptr<testsupport::ChildProcess>> children;
        for (int i = 0; i < 16; ++i)
            children.push_back(
                std::make_unique<testsupport::ChildProcess>(std::vector<std::string> {IDENTITY_HELPER, "race"},
                    testsupport::ChildProcess::Environment {{"HOME", home}}));
        // A loop of its own, after all 16 children have been started and before any is finished.
        // Releasing and finishing them one by one would run them in turn, and they would never
        // compete for the key file.
        for (auto& child : children)
            child->Release();
        // Equal outputs collapse in the set, so it has a single element only if all 16 children
        // agree. Comparing that element with the digest made from the final key file also shows
        // that no child used a key that was later overwritten. The outputs are not stripped here,
        // hence the added line end.
        std::set<std::string> digests;
        for (auto& child : children)
            digests.insert(child->Finish());

        const std::string key = readFile(home + "/.quenfor/md5");
        EXPECT_TRUE(isIdentifier(key)) << key;
        EXPECT_EQ(std::set<std::string> {expectedDigest(key, "race") + "\n"}, digests);
        EXPECT_EQ(std::set<std::string> {"md5"}, folderEntries(home + "/.quenfor"));
    }
}

// A key that is empty, far shorter than a made one, or open to other users is no secret
// between the user's applications: it is replaced as a missing one is made. A good key
// stays as it is, since the user's running applications sign with it.
TEST_F(IdentityTest, UnfitKeyFilesAreReplacedAndAGoodOneIsKept)
{
    // Its 17 digits are long enough to be kept, so in the cases with modes 0640, 0604 and 0620 the
    // mode alone is the reason for replacing it.
    const std::string goodKey = "0A1B2C3D4E5F60718";
    struct Case {
        const char* name;
        std::optional<std::string> key;  // none: no key file
        mode_t mode;
        bool replaced;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 0600, true},
        {"empty", "", 0600, true},
        {"too short", "0A1B2C", 0600, true},
        {"group-readable", goodKey, 0640, true},
        {"other-readable", goodKey, 0604, true},
        {"group-writable", goodKey, 0620, true},
        {"good key", goodKey, 0600, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string home = makeHome("unfit" + std::to_string(index++));
        const std::string folder = home + "/.quenfor";
        mkdir(folder.c_str(), 0700);
        if (c.key)
            writeFile(folder + "/md5", *c.key, c.mode);

        const std::string digest = digestInChild(home, "text");
        const std::string key = readFile(folder + "/md5");
        EXPECT_EQ(expectedDigest(key, "text"), digest);
        EXPECT_EQ(0600u, modeOf(folder + "/md5"));
        EXPECT_EQ(std::set<std::string> {"md5"}, folderEntries(folder));
        if (c.replaced) {
            EXPECT_TRUE(isIdentifier(key)) << key;
            // The good key would pass isIdentifier too, so only this comparison shows that it was
            // really replaced. For the missing file it compares with empty text.
            EXPECT_NE(c.key.value_or(std::string()), key);
        } else {
            EXPECT_EQ(*c.key, key);
        }
        // The next process takes the key as it now stands.
        EXPECT_EQ(digest, digestInChild(home, "text"));
        EXPECT_EQ(key, readFile(folder + "/md5"));
    }
}

TEST_F(IdentityTest, KeyFilesAreTakenAsTheyStandAndNeverThroughALink)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& home)> prepare;
        std::string text;
        std::string key;  // the key the digest must be made with; none: no digest at all
    };
    // The key counts byte for byte: in the first case the line end is part of it, making 17 bytes,
    // and in the third all 50 bytes enter the digest. In the link cases the key is empty, which
    // stands for an expected empty digest, even where the target holds readable text.
    const Case cases[] = {
        {"key ending in a line end",
            [](const std::string& home) {
                mkdir((home + "/.quenfor").c_str(), 0771);
                writeFile(home + "/.quenfor/md5", "0A1B2C3D4E5F6A7B\n");
            },
            "text", "0A1B2C3D4E5F6A7B\n"},
        {"empty text",
            [](const std::string& home) {
                mkdir((home + "/.quenfor").c_str(), 0771);
                writeFile(home + "/.quenfor/md5", "ABCDEFABCDEFABCDEF");
            },
            "", "ABCDEFABCDEFABCDEF"},
        {"key longer than the cache",
            [](const std::string& home) {
                mkdir((home + "/.quenfor").c_str(), 0771);
                writeFile(home + "/.quenfor/md5", std::string(50, 'F'));
            },
            "text", std::string(50, 'F')},
        {"key file is a link",
            [](const std::string& home) {
                mkdir((home + "/.quenfor").c_str(), 0771);
                writeFile(home + "/elsewhere", "EVIL");
                symlink((home + "/elsewhere").c_str(), (home + "/.quenfor/md5").c_str());
            },
            "text", ""},
        {"key file is a link to nothing",
            [](const std::string& home) {
                mkdir((home + "/.quenfor").c_str(), 0771);
                // The target does not exist, so creating the key file through this link would make
                // "victim" appear; that is checked for every case below.
                symlink((home + "/victim").c_str(), (home + "/.quenfor/md5").c_str());
            },
            "text", ""},
        {"folder is a link",
            [](const std::string& home) {
                mkdir((home + "/real").c_str(), 0771);
                writeFile(home + "/real/md5", "EVIL");
                symlink((home + "/real").c_str(), (home + "/.quenfor").c_str());
            },
            "text", ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string home = makeHome("case" + std::to_string(index++));
        c.prepare(home);
        EXPECT_EQ(c.key.empty() ? std::string() : expectedDigest(c.key, c.text), digestInChild(home, c.text));
        EXPECT_FALSE(access((home + "/victim").c_str(), F_OK) == 0) << "a file was created through a link";
        // Only the case that links to an existing file makes "elsewhere"; its text must be neither
        // replaced nor extended.
        if (access((home + "/elsewhere").c_str(), F_OK) == 0) {
            EXPECT_EQ("EVIL", readFile(home + "/elsewhere"));
        }
    }
}

TEST_F(IdentityTest, DigestTextHasOneToTwoHexDigitsPerByte)
{
    const std::string home = makeHome("pinned");
    mkdir((home + "/.quenfor").c_str(), 0771);
    // The expected text is written out rather than computed, so a mistake shared by expectedDigest
    // and the library would still be noticed. With an empty text the hashed data is the key, "++"
    // and the key again, line ends included. The result has 38 digits for 20 bytes, as two of them
    // are below 0x10.
    writeFile(home + "/.quenfor/md5", "0A1B2C3D4E5F60718\n");
    // The byte 01 is written as 1 and 02 as 2: peers compute exactly this text.
    EXPECT_EQ("3DED75E8AEABF766717D1928D7A91CAE478264", digestInChild(home, ""));
}

// A digest without the user's key could be made by anybody: there is none.
TEST_F(IdentityTest, WithoutHomeThereIsNoDigest)
{
    // An unset HOME and an empty one are separate cases, and both must give an empty digest.
    EXPECT_EQ("", digestInChild(std::nullopt, "text"));
    EXPECT_EQ("", digestInChild(std::string(), "text"));
}

TEST_F(IdentityTest, UserIdIsKeptInItsOwnFileAndAnsweredByAllThreeNames)
{
    // The first call has to come before the file is read, since it makes the file if there is none
    // yet. The repeated call at the end shows that the id does not change within a process.
    const std::string userID = TressilTalkUtils::getUserID().text();
    const std::string path = std::string(std::getenv("HOME")) + "/.quenfor/userid";
    EXPECT_TRUE(isIdentifier(userID)) << userID;
    EXPECT_EQ(userID, readFile(path));
    EXPECT_EQ(0600u, modeOf(path));
    EXPECT_EQ(userID, TressilTalkUtils::getSignature().text());
    EXPECT_EQ(userID, TressilTalkUtils::getSecurityID().text());
    EXPECT_EQ(userID, TressilTalkUtils::getUserID().text());
}

}  // namespace
