#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EntryFixture.h"

namespace entrytest {
namespace {

using testsupport::ChildProcess;

// A project with one sequence of two empty tracks: no narration track, no soundtrack.
char const kBareProject[] = R"({"format": "vn-project", "version": 1, "name": "Bare", "clips": [],
    "sequences": [{"name": "S", "videoTracks": [{"name": "V1", "items": []}],
                   "audioTracks": [{"name": "A1", "items": []}]}], "activeSequence": 0})";

// A failed call keeps its code and texts for the script, and the host log says which member and
// which argument it was, in order with the calls.
TEST(HostCallErrorsTest, TheHostLogNamesTheMemberAndTheArgumentOfAFailedCall)
{
    struct Case {
        char const* call;
        char const* line;
    };
    std::vector<Case> const cases = {
        {"p.getBinAt()", "error: getBinAt: argument 1 (index) is missing"},
        {"p.getBinAt('first')", "error: getBinAt: argument 1 (index) must be a number from -2147483648 to 4294967295"},
        {"p.sequence.getVideoTrackAt(0).setName(7)", "error: setName: argument 1 (name) must be a text"},
        {"p.sequence.getVideoTrackAt(0).addClip()", "error: addClip: argument 1 (projectItem) is missing"},
        {"p.sequence.getNarrationTrack().name",
            "error: name: this object stands for nothing in the host (getNarrationTrack: the sequence has no "
            "narration track)"},
        {"p.sequence.getVideoTrackAt.call(p.sequence.getVideoTrackAt(0), 0)",
            "error: getVideoTrackAt: called on an object of another class, which has no such member"},
    };
    std::string script = "var p = kod.project, codes = [];\n";
    for (Case const& c : cases)
        script += std::string("try { ") + c.call + "; codes.push('ran'); } catch (e) { codes.push(e.number); }\n";
    script += "codes.join();\n";
    TempFolder folder;
    std::string const project = folder.Write("bare.json", kBareProject);
    ChildProcess host({VNHOST, "--project", project, folder.Write("calls.js", script)});
    std::string const output = host.ReadToEnd();
    EXPECT_EQ(host.Wait(), 0) << output;
    std::size_t at = 0;
    for (Case const& c : cases) {
        std::size_t const found = output.find(std::string(c.line) + "\n", at);
        EXPECT_NE(found, std::string::npos) << c.call << "\n" << output;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_NE(output.find("value: 20,20,20,20,20,56\n"), std::string::npos) << output;
}

// The script's own view stays as it was: the box shows the engine's text, and the note comes first.
TEST(HostCallErrorsTest, AFailingScriptsBoxKeepsItsText)
{
    TempFolder folder;
    ChildProcess host({VNHOST, folder.Write("missing.js", "kod.project.getBinAt();")});
    std::string const output = host.ReadToEnd();
    EXPECT_EQ(host.Wait(), 1) << output;
    EXPECT_NE(output.find("host log:\nerror: getBinAt: argument 1 (index) is missing\n"
                          "TVN::MessageBox(Error 20: Bad argument list\nLine: 1, Script Execution Error"),
        std::string::npos)
        << output;
}

}  // namespace
}  // namespace entrytest
