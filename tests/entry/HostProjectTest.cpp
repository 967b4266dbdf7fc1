#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "EntryFixture.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace entrytest {
namespace {

using testsupport::ChildProcess;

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
        ChildProcess host({VNHOST, "--save-project", first, script});
        std::string const output = host.ReadToEnd();
        ASSERT_EQ(host.Wait(), 0) << output;
    }
    host::model::HostModel& model = host::model::HostModel::Instance();
    std::string const demo = host::model::ProjectFile::Format(
        host::model::ProjectFile::Parse(host::model::DemoProjectText(), model), model);
    EXPECT_EQ(ReadFile(first), demo);
    {
        ChildProcess host({VNHOST, "--project", first, "--save-project", second, script});
        std::string const output = host.ReadToEnd();
        ASSERT_EQ(host.Wait(), 0) << output;
    }
    EXPECT_EQ(ReadFile(second), demo);
}

TEST(HostProjectTest, AProjectThatCannotBeOpenedOrSavedEndsTheHostWithTwo)
{
    TempFolder folder;
    std::string const script = folder.Write("nothing.js", "1;");
    std::string const broken
        = folder.Write("broken.json", "{\"format\": \"vn-project\", \"version\": 1, \"clips\": 3}");
    for (std::vector<std::string> const& arguments :
        {std::vector<std::string> {VNHOST, "--project", folder.Path() + "/missing.json", script},
            std::vector<std::string> {VNHOST, "--project", broken, script},
            std::vector<std::string> {VNHOST, "--save-project", folder.Path() + "/no/such/folder.json", script},
            std::vector<std::string> {VNHOST, "--unknown", "x", script}}) {
        ChildProcess host(arguments);
        std::string const output = host.ReadToEnd();
        EXPECT_EQ(host.Wait(), 2) << arguments[1] << " " << arguments[2] << "\n" << output;
    }
}

}  // namespace
}  // namespace entrytest
