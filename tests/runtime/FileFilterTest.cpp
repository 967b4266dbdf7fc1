/*
 * Runs the folder walk of FileFilter over real folders below HOME and checks what it reports and
 * returns. CollectingFilter records the reported paths in a set and answers false at one chosen
 * name, which should make run() return false. The fixture gives each test a root folder named
 * after it, which must start out empty because the sets are compared exactly.
 */
#include "TressilTalkFileFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Collects what the walk reports, relative to the walked folder, and can stop at a name.
class CollectingFilter : public TressilTalkUtils::FileFilter {
public:
    CollectingFilter(const std::string& root, const std::string& stopAt = "") : mRoot(root), mStopAt(stopAt) {}
    bool onFile(const VlObjects::SoString& path) override { return note(path, ""); }
    bool onFolder(const VlObjects::SoString& path) override { return note(path, "/"); }

    std::set<std::string> seen;

private:
    // Strips the root and its separator and marks folders: below root "/h/w", the folder
    // "/h/w/a/b" becomes "a/b/". The root must therefore be passed without a trailing slash. An
    // empty mStopAt equals no entry's name, so such a filter lets the walk run to its end.
    bool note(const VlObjects::SoString& path, const char* mark)
    {
        const std::string relative = std::string(path.text()).substr(mRoot.size() + 1) + mark;
        seen.insert(relative);
        return relative != mStopAt;
    }
    std::string mRoot;
    std::string mStopAt;
};

class FileFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mRoot = std::string(std::getenv("HOME")) + "/walk-" + info->name();
        mkdir(mRoot.c_str(), 0700);
    }
    void makeFolder(const std::string& name) { mkdir((mRoot + "/" + name).c_str(), 0700); }
    void makeFile(const std::string& name) { std::ofstream(mRoot + "/" + name) << name; }

    std::string mRoot;
};

TEST_F(FileFilterTest, VisitsEveryEntryOfALargeFolder)
{
    std::set<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        makeFile("f" + std::to_string(i));
        expected.insert("f" + std::to_string(i));
    }
    CollectingFilter filter(mRoot);
    EXPECT_TRUE(filter.run(mRoot.c_str()));
    // Comparing sets makes the result independent of the order in which the file system lists the
    // entries.
    EXPECT_EQ(expected, filter.seen);
}

TEST_F(FileFilterTest, DescendsIntoFoldersAndGoesOnAfterAnEmptyOne)
{
    makeFolder("empty");
    makeFolder("a");
    makeFolder("a/b");
    makeFile("a/b/deep");
    makeFile("a/inner");
    makeFile("top");
    makeFile("zz-after");
    // The target has contents, so following the link would add further names to the set.
    symlink((mRoot + "/a").c_str(), (mRoot + "/link-to-a").c_str());

    CollectingFilter filter(mRoot);
    EXPECT_TRUE(filter.run(mRoot.c_str()));
    // the link is reported as a file and not followed
    EXPECT_EQ((std::set<std::string> {"empty/", "a/", "a/b/", "a/b/deep", "a/inner", "top", "zz-after", "link-to-a"}),
        filter.seen);

    // A walked folder is not itself reported, so an empty one succeeds with nothing seen.
    CollectingFilter emptyOnly(mRoot + "/empty");
    EXPECT_TRUE(emptyOnly.run((mRoot + "/empty").c_str()));
    EXPECT_TRUE(emptyOnly.seen.empty());
}

TEST_F(FileFilterTest, FalseAnswersStopTheWalk)
{
    makeFolder("stop");
    makeFile("stop/inside");
    makeFile("stopfile");

    // The folder is reported before its contents, and false ends the whole walk, so "stop/inside"
    // is never reached.
    CollectingFilter atFolder(mRoot, "stop/");
    EXPECT_FALSE(atFolder.run(mRoot.c_str()));
    EXPECT_EQ(0u, atFolder.seen.count("stop/inside"));

    // Here the false answer comes from one level down and has to be carried up to run().
    CollectingFilter atFile(mRoot, "stop/inside");
    EXPECT_FALSE(atFile.run(mRoot.c_str()));

    CollectingFilter missing(mRoot);
    EXPECT_FALSE(missing.run((mRoot + "/no-such-folder").c_str()));
    EXPECT_TRUE(missing.seen.empty());

    // The base class's own answers let the walk go on to the end.
    TressilTalkUtils::FileFilter defaults;
    EXPECT_TRUE(defaults.run(mRoot.c_str()));
}

}  // namespace
