/*
 * Checks the platform functions against the real system: the locale and launch folder taken from
 * environment variables, the clock, and folders, files and links made below HOME. The environment,
 * the umask and the current folder belong to the whole process, so each test that changes one of
 * them unsets or restores it before later tests run. Files are prepared and inspected with plain
 * system calls and streams, so the functions under test are not used to confirm themselves.
 */
#include "TressilTalkPlatformUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using VlObjects::SoString;

namespace {

// The folder is made on every call; once it exists, mkdir just fails and the path is still good.
// An empty name gives the folder itself with a trailing slash.
std::string scratch(const std::string& name)
{
    const std::string folder = std::string(std::getenv("HOME")) + "/platform";
    mkdir(folder.c_str(), 0700);
    return folder + "/" + name;
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// readlink writes no terminating zero, so the string is built from the returned length. A path
// that is missing or not a link gives an empty string.
std::string linkTarget(const std::string& path)
{
    char buffer[4096];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

TEST(PlatformUtilsTest, LocaleComesFromTheEnvironment)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* locale;
    };
    // The first variable set, in the order LC_ALL, LC_MESSAGES, LANG, decides. What follows "." or
    // "@" is cut off and the rest is lowered, so "sr_RS@latin" gives "sr_rs". Names that cannot be
    // used fall back to "en_us": 15 characters are still taken, 16 are not, nor are bytes beyond
    // ASCII.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de_de"},
        {nullptr, nullptr, "sr_RS@latin", "sr_rs"},
        {"fr_CA", "it_IT", "de_DE", "fr_ca"},
        {nullptr, "it_IT.UTF-8", "de_DE", "it_it"},
        {nullptr, nullptr, "C", "en_us"},
        {nullptr, nullptr, "POSIX", "en_us"},
        {nullptr, nullptr, nullptr, "en_us"},
        {nullptr, nullptr, "abcdefghij_KLMNO", "en_us"},  // 16 characters do not fit
        {nullptr, nullptr, "abcdefghij_KLMN", "abcdefghij_klmn"},
        {nullptr, nullptr, "d\xC3\xA9_DE", "en_us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // All three variables are set or removed in every round, so nothing is left over from the
        // round before or from the caller's environment.
        for (auto [name, value] : {std::pair {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}) {
            if (value != nullptr)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        EXPECT_STREQ(c.locale, TressilTalkUtils::getCurrentLocale().text());
    }
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

TEST(PlatformUtilsTest, SenderIdClockAndFolders)
{
    EXPECT_EQ("localhost:mac" + std::to_string(getpid()), TressilTalkUtils::getSenderID().text());

    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // The integer division drops the part below a millisecond: 5 s and 250999999 ns give 5250. The
    // tolerance of one second covers the time between the two clock readings.
    const double expected = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec / 1000000);
    EXPECT_NEAR(expected, TressilTalkUtils::getUTCTimeMilliSeconds(), 1000.0);

    EXPECT_STREQ("/", TressilTalkUtils::getFolderSeparator().text());
    // Removed first, so that the default path is seen even if the caller's environment sets the
    // variable.
    unsetenv("VN_LAUNCH_FOLDER");
    EXPECT_STREQ("/Library/Application Support/Quenfor/Launch", TressilTalkUtils::getLaunchFolderPath().text());
    setenv("VN_LAUNCH_FOLDER", "/tmp/launch", 1);
    EXPECT_STREQ("/tmp/launch", TressilTalkUtils::getLaunchFolderPath().text());
    unsetenv("VN_LAUNCH_FOLDER");
}

TEST(PlatformUtilsTest, FoldersAndFiles)
{
    // With no umask the folder shows the full mode that the function asks for; under 022, 0771
    // would appear as 0751.
    const mode_t previous = umask(0);
    const std::string folder = scratch("made");
    EXPECT_TRUE(TressilTalkUtils::mkdir(folder.c_str()));
    struct stat info {};
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    EXPECT_EQ(0771u, info.st_mode & 07777);
    umask(previous);
    EXPECT_TRUE(TressilTalkUtils::mkdir(folder.c_str()));  // already there
    EXPECT_FALSE(TressilTalkUtils::mkdir(scratch("missing/child").c_str()));

    EXPECT_TRUE(TressilTalkUtils::fileExists(folder.c_str()));
    EXPECT_TRUE(TressilTalkUtils::rmdir(folder.c_str()));
    EXPECT_FALSE(TressilTalkUtils::fileExists(folder.c_str()));
    EXPECT_FALSE(TressilTalkUtils::rmdir(folder.c_str()));

    const std::string file = scratch("file");
    writeFile(file, "x");
    EXPECT_TRUE(TressilTalkUtils::deleteFile(file.c_str()));
    EXPECT_FALSE(TressilTalkUtils::fileExists(file.c_str()));
    EXPECT_FALSE(TressilTalkUtils::deleteFile(file.c_str()));

    const std::string dangling = scratch("dangling");
    // The existence check follows the link and finds nothing, while deleting acts on the link
    // itself.
    symlink(scratch("nowhere").c_str(), dangling.c_str());
    EXPECT_FALSE(TressilTalkUtils::fileExists(dangling.c_str()));
    EXPECT_TRUE(TressilTalkUtils::deleteFile(dangling.c_str()));
}

TEST(PlatformUtilsTest, AliasesAreLinksToTheTargetsAbsolutePath)
{
    const std::string target = scratch("target");
    writeFile(target, "target");
    const std::string alias = scratch("alias");
    writeFile(alias, "old file");

    // A missing target must be noticed before the old alias is removed, so the file in its place
    // has to keep its text.
    EXPECT_FALSE(TressilTalkUtils::createAlias(alias.c_str(), scratch("no-such-target").c_str()));
    EXPECT_EQ("old file", readFile(alias));

    EXPECT_TRUE(TressilTalkUtils::createAlias(alias.c_str(), target.c_str()));
    EXPECT_EQ(target, linkTarget(alias));
    EXPECT_EQ("target", readFile(alias));

    // a relative target is resolved from the current folder, not from the alias's
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    // The alias path is absolute, so only the target depends on the current folder. The link must
    // hold the full path, or it would change its meaning with the place it is read from.
    ASSERT_EQ(0, chdir(scratch("").c_str()));
    EXPECT_TRUE(TressilTalkUtils::createAlias(alias.c_str(), "target"));
    EXPECT_EQ(0, chdir(cwd));
    EXPECT_EQ(target, linkTarget(alias));

    EXPECT_FALSE(TressilTalkUtils::createAlias(scratch("missing/alias").c_str(), target.c_str()));
    // An alias name without any folder part is refused, even though the target exists.
    EXPECT_FALSE(TressilTalkUtils::createAlias("alias-without-folder", target.c_str()));
}

}  // namespace
