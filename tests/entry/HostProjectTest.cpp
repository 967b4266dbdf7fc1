/*
 * Runs the host program as a child process on project files and checks its exit status, its output
 * and the files it leaves. The status tells the outcomes apart: 0 for a finished run, 1 for a
 * script that failed or is missing, and 2 for a project that cannot be opened or saved or an
 * option that is not known. Where the project or the option is under test, the script is a trivial
 * one, so the status cannot come from it. Each test works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EntryFixture.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace entrytest {
namespace {

using testsupport::ChildProcess;

// Returns the whole file as text. A file that cannot be opened reads as empty text, so a
// comparison with the expected content fails instead of throwing.
std::string ReadFile(std::string const& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The host program opens the demo project unless it is given one, and writes the project back
// when asked; a written file opens to the same project.
TEST(HostProjectTest, TheHostProgramSavesTheProjectItOpened)
{
    TempFolder folder;
    std::string const script = folder.Write("nothing.js", "1;");
    std::string const first = folder.Path() + "/first.json";
    std::string const second = folder.Path() + "/second.json";
    {
        // The block ends the first child before the second one opens the file it wrote.
        ChildProcess host({VNHOST, "--save-project", first, script});
        std::string const output = host.ReadToEnd();
        ASSERT_EQ(host.Wait(), 0) << output;
    }
    // The expected text is the demo project parsed and formatted again in this process, because
    // the host writes the formatter's layout, which need not be that of the demo text.
    host::model::HostModel& model = host::model::HostModel::Instance();
    std::string const demo = host::model::ProjectFile::Format(
        host::model::ProjectFile::Parse(host::model::DemoProjectText(), model), model);
    EXPECT_EQ(ReadFile(first), demo);
    {
        ChildProcess host({VNHOST, "--project", first, "--save-project", second, script});
        std::string const output = host.ReadToEnd();
        ASSERT_EQ(host.Wait(), 0) << output;
    }
    // The second file went from demo to first to second, so equality here shows that reading and
    // writing back loses nothing.
    EXPECT_EQ(ReadFile(second), demo);
}

// A script that fails (or is missing) has done half its edits: the host saves none of them, keeps
// the file as it was (or writes none), says so and exits with 1.
TEST(HostProjectTest, AProjectIsSavedOnlyWhenTheScriptRanToItsEnd)
{
    TempFolder folder;
    // The rename comes before the throw, so there is a real edit that a wrong save would write
    // out.
    std::string const failing = folder.Write("failing.js",
        "kod.project.sequence.getVideoTrackAt(0).setName('Half done');\n"
        "throw new Error('stopped midway');\n");
    // This text is not a vn-project file, so any save over it would show in the comparison.
    std::string const before = "{\"kept\": true}\n";
    struct Case {
        std::string script;
        bool fileBefore;
    };
    // The second row has no file beforehand and must end with none; the third names a script that
    // does not exist.
    std::vector<Case> const cases = {
        {failing, true},
        {failing, false},
        {folder.Path() + "/missing.js", true},
    };
    for (Case const& c : cases) {
        std::string const target = folder.Path() + "/saved.json";
        // All rows share one target path, so what an earlier row left has to go first.
        std::remove(target.c_str());
        if (c.fileBefore)
            folder.Write("saved.json", before);
        // The shell joins the error stream to the output, so one read sees both. exec then
        // replaces the shell with the host, whose own exit status Wait returns.
        ChildProcess host({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", VNHOST, "--save-project", target, c.script});
        std::string const output = host.ReadToEnd();
        EXPECT_EQ(host.Wait(), 1) << c.script << "\n" << output;
        EXPECT_NE(output.find("the project was not saved; " + target + " is left as it was"), std::string::npos)
            << output;
        struct stat info {};
        // stat succeeds only if the file exists, so the host may neither create a missing target
        // nor remove one that was there.
        EXPECT_EQ(::stat(target.c_str(), &info) == 0, c.fileBefore) << c.script;
        if (c.fileBefore) {
            EXPECT_EQ(ReadFile(target), before) << c.script;
        }
    }
}

TEST(HostProjectTest, AProjectThatCannotBeOpenedOrSavedEndsTheHostWithTwo)
{
    TempFolder folder;
    std::string const script = folder.Write("nothing.js", "1;");
    // Well-formed JSON with the right format name, but clips is a number instead of a list, so the
    // reader refuses the content and not the syntax.
    std::string const broken
        = folder.Write("broken.json", "{\"format\": \"vn-project\", \"version\": 1, \"clips\": 3}");
    // In each row the option is at index 1 and its value at index 2, which the failure text
    // prints. The script is valid throughout, so the 2 has to come from the option or its value.
    for (std::vector<std::string> const& arguments :
        {std::vector<std::string> {VNHOST, "--project", folder.Path() + "/missing.json", script},
            std::vector<std::string> {VNHOST, "--project", broken, script},
            std::vector<std::string> {VNHOST, "--save-project", folder.Path() + "/no/such/folder.json", script},
            std::vector<std::string> {VNHOST, "--save-project", "", script},
            std::vector<std::string> {VNHOST, "--save-project", folder.Path(), script},
            std::vector<std::string> {VNHOST, "--unknown", "x", script}}) {
        ChildProcess host(arguments);
        std::string const output = host.ReadToEnd();
        EXPECT_EQ(host.Wait(), 2) << arguments[1] << " " << arguments[2] << "\n" << output;
    }
}

// A project file the reader refuses ends the host with 2 and the reader's text, within the wait:
// never an abort (a "format" that is no text used to end the host through an uncaught exception),
// a stack overflow or a wait on a FIFO.
TEST(HostProjectTest, AHostileProjectFileEndsTheHostWithTwoAndSaysWhere)
{
    TempFolder folder;
    std::string const script = folder.Write("nothing.js", "1;");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang. The host
    // has to look at the kind of file first.
    std::string const fifo = folder.Path() + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each of the 50000 rounds opens a list and an object. With the outer object and the innermost
    // list that makes 100002 levels, far above the 1024 allowed. The closing loop balances them,
    // so depth is the only thing wrong with the nesting.
    std::string deep = R"({"format": "vn-project", "bins": )";
    for (int i = 0; i < 50000; ++i)
        deep += R"([{"bin": "b", "items": )";
    deep += "[]";
    for (int i = 0; i < 50000; ++i)
        deep += "}]";
    deep += "}";
    struct Case {
        std::string path;
        std::string error;
    };
    // Each row pairs a file with the start of the message expected for it, which names the faulty
    // place by its path, such as clips[0].still. The start value in range.json is 2^64 - 1, too
    // large for a signed 64-bit number, and its expected text stops before the upper limit.
    std::vector<Case> const cases = {
        {folder.Write("format.json", R"({"format": 1, "version": 1})"),
            "vnhost: project file: format: must be \"vn-project\""},
        {folder.Write("type.json", R"({"format": "vn-project", "clips": [{"key": "a", "still": 1}]})"),
            "vnhost: project file: clips[0].still: must be true or false"},
        {folder.Write("range.json",
             R"({"format": "vn-project", "clips": [{"key": "a"}], "sequences": [{"videoTracks": [{"items":
             [{"clip": "a", "start": 18446744073709551615}]}]}]})"),
            "vnhost: project file: sequences[0].videoTracks[0].items[0].start: must be a whole number from 0 to"},
        {folder.Write("deep.json", deep), "vnhost: project file: lists and objects are nested deeper than 1024 levels"},
        {fifo, "vnhost: project file: " + fifo + " is not a regular file"},
        {folder.Path(), "vnhost: project file: " + folder.Path() + " is a folder"},
    };
    for (Case const& c : cases) {
        // The streams are joined through the shell as above, so the reader's message is found
        // whichever stream carries it.
        ChildProcess host({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", VNHOST, "--project", c.path, script});
        std::string const output = host.ReadToEnd();
        EXPECT_EQ(host.Wait(), 2) << c.path << "\n" << output;
        EXPECT_NE(output.find(c.error), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace entrytest
