/*
 * Writes small files into a temporary folder and lets scripts compare them in pairs, whole or at
 * chosen points. The files are imported into the project in order to be compared, so besides the
 * script's answer the tests check the master clip count and the host log, which show what was
 * imported and which arguments reached the host. Items needs an open project, so the test that
 * closes the project counts clips before that and relies on the log afterwards.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RootFixture.h"

namespace objectmodeltest {
namespace {

class FileComparisonTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        char const* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp, and the null test must come before the
        // dereference. The process id keeps test runs that go on at the same time out of each
        // other's folders.
        folder = std::string(base && *base ? base : "/tmp") + "/compare-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        RootTest::TearDown();
    }
    std::string File(std::string const& name, std::string const& content) const
    {
        std::string const path = folder + "/" + name;
        // The stream is a temporary, so the file is written out and closed when this statement
        // ends, before a script can open it.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Builds the call as text. The paths go between single quotes without escaping, so they must
    // not contain one, and more must bring its own leading comma: ", 0" gives
    // kod.compareTwoFiles('a', 'b', 0).
    static std::string Compare(
        std::string const& call, std::string const& first, std::string const& second, std::string const& more = "")
    {
        return Eval("kod." + call + "('" + first + "', '" + second + "'" + more + ")");
    }
    static std::size_t Items() { return host::model::HostModel::Instance().Project()->project.masterClips.size(); }

    std::string folder;
};

TEST_F(FileComparisonTest, TheHostComparesTheContentOfTheImportedFiles)
{
    // "tail" and "tall" differ at offset 200002, so a comparison that stopped after the first part
    // of the files would wrongly report them the same.
    std::string const big(200000, 'x');
    std::string const a = File("a.mov", big + "tail");
    std::string const same = File("same.mov", big + "tail");
    std::string const other = File("other.mov", big + "tall");
    std::string const shorter = File("short.mov", big);
    struct Case {
        std::string first;
        std::string second;
        char const* result;
    };
    Case const cases[] = {
        {a, same, "true"}, {a, other, "false"}, {a, shorter, "false"}, {a, folder + "/missing.mov", "false"},
        {a, a, "false"},  // both matches are taken as the first clip
    };
    for (Case const& c : cases)
        EXPECT_EQ(Compare("compareTwoFiles", c.first, c.second), c.result) << c.second;
    EXPECT_EQ(Eval("kod.compareTwoFiles()"), "false");

    // Five pairs and a call without arguments lead to three host comparisons, so the rest are
    // answered before the host is asked to compare.
    auto const calls = host::HostLog::Instance().EntriesOf("LT::LTCompareTwoMedia");
    ASSERT_EQ(calls.size(), 3u);
    // These are the defaults passed on when the script gives no further arguments; the call below
    // shows that given ones arrive in the same order.
    EXPECT_EQ(calls[0].args, (std::vector<std::string> {a, same, "0", "-1", "10"}));
    EXPECT_EQ(Compare("compareTwoFiles", a, same, ", 0.5, 2, 3"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::LTCompareTwoMedia").back().args,
        (std::vector<std::string> {a, same, "0.5", "2", "3"}));
}

TEST_F(FileComparisonTest, AtPointsTheFilesAreComparedWhereTheScriptSays)
{
    std::string const a = File("a.mov", "0123456789");
    std::string const b = File("b.mov", "0123456x89");
    // The files differ only at offset 7. With the default count of 5, the points 0 and 8 cover
    // offsets 0 to 4 and 8 to 9 and miss it; a count of 8 from point 0 covers 0 to 7 and finds it.
    EXPECT_EQ(Compare("compareTwoFilesAtPoints", a, b, ", [0, 8]"), "true");
    EXPECT_EQ(Compare("compareTwoFilesAtPoints", a, b, ", [0, 8], 8"), "false");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::LTCompareTwoMediaAtPoints").front().args,
        (std::vector<std::string> {a, b, "[0 8]", "5"}));
    // Leaving out the points is an error here, whereas compareTwoFiles without any arguments just
    // returns false.
    EXPECT_EQ(Eval("kod.compareTwoFilesAtPoints('" + a + "', '" + b + "')"), kBadArguments);

    // Different sizes are never the same, wherever the points are; no points compare it all.
    std::string const eleven = File("eleven.mov", "hello world");
    std::string const five = File("five.mov", "hello");
    struct Case {
        std::string first;
        std::string second;
        char const* points;
        char const* result;
    } const cases[] = {
        {eleven, five, "[100]", "false"},
        {eleven, five, "[0]", "false"},
        {a, b, "[]", "false"},
        {a, File("copy.mov", "0123456789"), "[]", "true"},
    };
    // Point 100 lies beyond both files, and at point 0 the five bytes "hello" agree, yet the
    // differing sizes decide both cases. The empty list finds the difference at offset 7 that
    // chosen points can miss.
    for (Case const& c : cases)
        EXPECT_EQ(Compare("compareTwoFilesAtPoints", c.first, c.second, std::string(", ") + c.points), c.result)
            << c.second << " " << c.points;
}

TEST_F(FileComparisonTest, AComparisonWithAMissingFileImportsNeither)
{
    std::string const a = File("a.mov", "same");
    std::size_t const before = Items();
    for (char const* call : {"compareTwoFiles", "compareTwoFilesAtPoints"})
        EXPECT_EQ(Compare(call, a, folder + "/missing.mov", std::string(call) == "compareTwoFiles" ? "" : ", [0]"),
            "false")
            << call;
    // The file that does exist must not be left behind as a new clip when its partner is missing.
    EXPECT_EQ(Items(), before);
}

TEST_F(FileComparisonTest, NothingIsImportedForACountOfZeroOrWithoutAProject)
{
    std::string const a = File("a.mov", "same");
    std::string const b = File("b.mov", "same");
    std::size_t const before = Items();
    // The files are identical, so false can only come from the count of zero, the last argument in
    // both calls.
    EXPECT_EQ(Compare("compareTwoFiles", a, b, ", 0, -1, 0"), "false");
    EXPECT_EQ(Compare("compareTwoFilesAtPoints", a, b, ", [1], 0"), "false");
    EXPECT_EQ(Items(), before);
    EXPECT_EQ(Count("NQL::NQLImportFiles"), 0u);

    // The later item of the same file is the one compared.
    EXPECT_EQ(Compare("compareTwoFiles", a, b), "true");
    EXPECT_EQ(Compare("compareTwoFiles", a, b), "true");
    // Both comparisons import their two files anew, which makes four clips from two import calls.
    EXPECT_EQ(Items(), before + 4);

    EXPECT_EQ(Eval("kod.closeProject()"), "true");
    EXPECT_EQ(Compare("compareTwoFiles", a, b), "false");  // a project object that was never bound
    // Still the two imports from before the project was closed, so the refused comparison added
    // none.
    EXPECT_EQ(Count("NQL::NQLImportFiles"), 2u);
}

}  // namespace
}  // namespace objectmodeltest
