/*
 * Runs the host program as a child process on the example scripts and judges it from outside, by
 * its exit status, its printed output and the projects it saves. Each run's output is read to the
 * end before its status is waited for, and is added to the failure messages. The tests that run
 * the examples first switch to the project's folder, because the child inherits the working
 * directory and the examples name their files from there. Files a test makes go to a TempFolder,
 * which is removed when the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EntryFixture.h"

namespace entrytest {
namespace {

using testsupport::ChildProcess;

// Examples name their files from the project's folder, where ./run.sh runs them.
class InProjectFolder {
public:
    // The old folder is stored by the initializer, before the body changes it. The working
    // directory belongs to the whole process, so it stays changed for everything else running
    // while the object lives.
    InProjectFolder() : mBefore(std::filesystem::current_path())
    {
        // EXAMPLES_FOLDER is used again after this change, so it has to be an absolute path; a
        // relative one would then be looked up below the new folder.
        std::filesystem::current_path(std::filesystem::path(EXAMPLES_FOLDER).parent_path());
    }
    // Restoring in the destructor also covers the early return of a failed ASSERT.
    ~InProjectFolder() { std::filesystem::current_path(mBefore); }

private:
    std::filesystem::path mBefore;
};

// A file that cannot be opened gives an empty string, so a missing save shows up as texts not
// found.
std::string ReadFile(std::string const& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every example runs green in the host program on any valid project: the demo project, one
// with nothing in it, and one with a sequence of empty tracks (no narration, no soundtrack).
TEST(ExamplesTest, EveryExampleRunsInTheHostProgram)
{
    InProjectFolder const here;
    std::vector<std::string> examples;
    for (auto const& entry : std::filesystem::directory_iterator(EXAMPLES_FOLDER)) {
        if (entry.path().extension() == ".js")
            examples.push_back(entry.path().string());
    }
    // With no examples found, the loops below would check nothing and the test would pass.
    ASSERT_FALSE(examples.empty());
    TempFolder folder;
    // Each entry holds the extra options for one round; the empty first one leaves the host
    // program on its demo project.
    std::vector<std::vector<std::string>> const projects = {
        {},
        {"--project", folder.Write("empty.json", R"({"format": "vn-project"})")},
        {"--project", folder.Write("bare.json", R"({"format": "vn-project", "clips": [], "sequences": [{"name": "S",
            "videoTracks": [{"name": "V1", "items": []}], "audioTracks": [{"name": "A1", "items": []}]}],
            "activeSequence": 0})")},
    };
    for (std::vector<std::string> const& project : projects)
        for (std::string const& example : examples) {
            std::vector<std::string> arguments {VNHOST};
            arguments.insert(arguments.end(), project.begin(), project.end());
            // Options must come before the script, because what follows it is passed on as the
            // script's arguments; here that is "VN".
            arguments.insert(arguments.end(), {example, "VN"});
            ChildProcess host(arguments);
            std::string const output = host.ReadToEnd();
            // The project's path is the second option, so it may be read only when the list is not
            // empty.
            std::string const where = example + (project.empty() ? "" : " on " + project[1]);
            EXPECT_EQ(host.Wait(), 0) << where << "\n" << output;
            EXPECT_NE(output.find("result: 0x00000000"), std::string::npos) << where << "\n" << output;
            EXPECT_EQ(output.find("TVN::MessageBox"), std::string::npos) << where << "\n" << output;
        }
}

// What the title and story examples make is in the project they save, which opens again with it.
TEST(ExamplesTest, TheTitleAndStoryExamplesSaveWhatTheyMadeAndItOpensAgain)
{
    InProjectFolder const here;
    TempFolder folder;
    struct Case {
        char const* example;
        std::vector<char const*> inFile;
        char const* check;  // run on the reopened project; throws when it misses what was made
    };
    // Lists what the reopened sequence's video tracks hold from a time on.
    std::string const listing = "function listed(from) { var s = kod.project.sequence, out = []; "
        "for (var t = 0; t < s.numVideoTracks; t++) { var track = s.getVideoTrackAt(t); "
        "for (var i = 0; i < track.numItems; i++) { var item = track.getItemAt(i); "
        "if (item.start.secs >= from && item.type != 'Empty') "
        "out.push(item.type == 'Title' ? item.title.getText : item.name); } } return out; }\n";
    // The texts in `inFile` are matched with their line breaks and indentation, so a change in how
    // projects are written out breaks them. Neighbouring literals without a comma form one text.
    // The check for titles.js looks for each title anywhere in the sequence, while the one for
    // story.js wants exactly six entries, in order, among the items that start at 15 seconds or
    // later.
    Case const cases[] = {
        {"titles.js",
            {"\"title\": \"Summer by the Sea\",\n          \"titleStyle\": {\n            \"font\": \"Serif\",\n"
             "            \"fontStyle\": \"Bold\",\n            \"bold\": true,\n            \"italic\": false,\n"
             "            \"size\": 72.0,",
                "\"animation\": \"Fade In\"", "\"title\": \"Anna and Ben\"", "\"alignment\": \"left\"",
                "\"movieTheme\": {\n        \"name\": \"Travel\",\n        \"openingTitle\": \"Our Summer\",\n"
                "        \"closingTitle\": \"The End\","},
            "var made = listed(0).join('|'); ['Summer by the Sea', 'Anna and Ben', 'Our Summer', 'The End'].forEach("
            "function (t) { if (made.indexOf(t) < 0) throw new Error(t + ' is missing from ' + made); }); made"},
        {"story.js", {"\"title\": \"Getting There\"", "\"title\": \"Looking Back\""},
            "var made = listed(15).join('|'); if (made != 'Getting There|Beach.mov|City.mov|Coming Home|Looking "
            "Back|Beach.mov') throw new Error(made); made"},
    };
    for (Case const& c : cases) {
        std::string const saved = folder.Path() + "/" + c.example + ".json";
        ChildProcess run({VNHOST, "--save-project", saved, std::string(EXAMPLES_FOLDER) + "/" + c.example});
        std::string const output = run.ReadToEnd();
        // Nothing below makes sense without a saved project, so a failed run ends the test here.
        ASSERT_EQ(run.Wait(), 0) << c.example << "\n" << output;
        std::string const file = ReadFile(saved);
        for (char const* text : c.inFile)
            EXPECT_NE(file.find(text), std::string::npos) << c.example << ": " << text;
        // The definition of `listed` goes in front of the check, which calls it. The check's last
        // expression, `made`, becomes the script's value.
        std::string const check = folder.Write(std::string(c.example) + ".check.js", listing + c.check);
        // A second process shares no memory with the first, so whatever it finds must have come
        // through the saved file. A check that throws makes it exit with 1.
        ChildProcess reopened({VNHOST, "--project", saved, check});
        std::string const checked = reopened.ReadToEnd();
        EXPECT_EQ(reopened.Wait(), 0) << c.example << "\n" << checked;
        EXPECT_EQ(checked.find("TVN::MessageBox"), std::string::npos) << c.example << "\n" << checked;
    }
}

// The host program's exit status and what it prints: the usage, the box of a failing script,
// the script's value and the result with its meaning.
TEST(ExamplesTest, TheHostProgramExitsWithOneWhenTheRunFails)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::vector<char const*> inOutput;
        // The default lets a case leave this list out when no text is forbidden.
        std::vector<char const*> notInOutput = {};
    };
    TempFolder folder;
    std::string const failing = folder.Write("failing.js", "undefinedFunction();");
    std::string const answer = folder.Write("answer.js", "6 * 7;");
    // Every run's own set-up and tear-down, whatever its script does.
    char const setUp[] = "AutomationDataRepository::AddItem(DVDTemplatesList)";
    char const tearDown[] = "TerminateAutomationDataRepository()";
    // Status 2 stands for a command line that cannot be used, 1 for a script that is missing or
    // fails, and 0 for help or a good run. The `--idle soon` case names a script that was never
    // written and still gives 2, so the options are checked before the script is looked for.
    // Without --verbose the set-up and tear-down calls stay out of the output, and the value
    // follows directly after "host log:".
    std::vector<Case> const cases = {
        {{VNHOST}, 2, {}},
        {{VNHOST, "--help"}, 0, {"usage: vnhost [OPTIONS] SCRIPT [ARGS...]", "--save-project FILE"}},
        {{VNHOST, "--project", "x.json", "--help"}, 0, {"usage: vnhost"}},
        {{VNHOST, answer}, 0, {"host log:\nvalue: 42\nresult: 0x00000000 (the script ran)\n"}, {setUp, tearDown}},
        {{VNHOST, "--verbose", answer}, 0, {setUp, tearDown, "value: 42\n"}},
        {{VNHOST, "--idle"}, 2, {}},
        {{VNHOST, "--idle", "soon", "x.js"}, 2, {}},
        {{VNHOST, folder.Path() + "/none.js"}, 1,
            {"result: 0xA00F0003 (the script file is missing or cannot be read)"}},
        {{VNHOST, failing}, 1,
            {"undefinedFunction", ", Script Execution Error, 1, 128, 0, , , )",
                "result: 0xA00F0001 (the script failed)"},
            {"value: "}},
    };
    for (Case const& c : cases) {
        ChildProcess host(c.arguments);
        std::string const output = host.ReadToEnd();
        // The number of arguments is printed to help tell which case failed.
        EXPECT_EQ(host.Wait(), c.status) << c.arguments.size() << "\n" << output;
        for (char const* text : c.inOutput)
            EXPECT_NE(output.find(text), std::string::npos) << text << "\n" << output;
        for (char const* text : c.notInOutput)
            EXPECT_EQ(output.find(text), std::string::npos) << text << "\n" << output;
    }
}

}  // namespace
}  // namespace entrytest
