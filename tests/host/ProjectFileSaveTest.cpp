#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace {

using host::model::HostModel;
using host::model::ProjectFile;
using host::model::ProjectFileError;
using host::model::ProjectState;
namespace fs = std::filesystem;

// How a save names its temporary files beside the target, so that a user (and the next save)
// can tell them: "." + target name + this + "<pid>-...".
constexpr char kTemporaryTag[] = ".vn-saving-";

std::string ReadText(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(std::string const& path, std::string const& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

mode_t ModeOf(std::string const& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class ProjectFileSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char const* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/save.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mDemo = ProjectFile::Parse(host::model::DemoProjectText(), HostModel::Instance());
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::string File(std::string const& name) const { return mFolder + "/" + name; }
    void Save(std::string const& path) const { ProjectFile::Write(mDemo, HostModel::Instance(), path); }
    std::string DemoText() const { return ProjectFile::Format(mDemo, HostModel::Instance()); }
    // The folder's entries that are temporary files of a save.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> found;
        for (fs::directory_entry const& entry : fs::directory_iterator(mFolder))
            if (entry.path().filename().string().find(kTemporaryTag) != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    std::string mFolder;
    ProjectState mDemo;
};

TEST_F(ProjectFileSaveTest, ALinkPlantedWhereTheSaveWritesDoesNotRedirectIt)
{
    std::string const victim = File("victim.txt");
    WriteText(victim, "keep me");
    std::string const target = File("project.json");
    fs::create_symlink(victim, target + ".saving");  // where saves used to put their temporary file
    Save(target);
    EXPECT_TRUE(ReadText(victim) == "keep me");
    EXPECT_TRUE(ReadText(target) == DemoText());
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ProjectFileSaveTest, ASaveReplacesTheFileALinkPointsToAndKeepsItsMode)
{
    struct Case {
        char const* name;
        mode_t mode;
    };
    for (Case const& c : {Case {"private.json", 0600}, Case {"group.json", 0640}, Case {"shared.json", 0664}}) {
        std::string const path = File(c.name);
        WriteText(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        Save(path);
        EXPECT_EQ(ModeOf(path), c.mode) << c.name;
        EXPECT_TRUE(ReadText(path) == DemoText()) << c.name;
    }
    std::string const real = File("real.json");
    WriteText(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    std::string const link = File("link.json");
    fs::create_symlink("real.json", link);
    Save(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real.json");
    EXPECT_TRUE(ReadText(real) == DemoText());
    EXPECT_EQ(ModeOf(real), 0600u);
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ProjectFileSaveTest, TargetsThatAreNoRegularFileAreRefusedAndStayAsTheyWere)
{
    fs::create_directory(File("folder"));
    ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", File("device"));
    fs::create_symlink("folder", File("to-folder"));
    fs::create_symlink("nowhere.json", File("dangling"));
    struct Case {
        char const* name;
        std::function<bool(std::string const&)> unchanged;
    };
    Case const cases[] = {
        {"folder", [](std::string const& p) { return fs::is_directory(fs::symlink_status(p)); }},
        {"pipe", [](std::string const& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"device", [](std::string const& p) { return fs::is_symlink(p) && fs::is_character_file(p); }},
        {"to-folder", [](std::string const& p) { return fs::is_symlink(p) && fs::is_directory(p); }},
        {"dangling", [](std::string const& p) { return fs::is_symlink(p) && !fs::exists(p); }},
    };
    for (Case const& c : cases) {
        std::string const path = File(c.name);
        EXPECT_THROW(Save(path), ProjectFileError) << c.name;
        EXPECT_TRUE(c.unchanged(path)) << c.name;
    }
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ProjectFileSaveTest, APathThatIsEmptyOrHoldsANulIsRefused)
{
    for (std::string const& path : {std::string(), File("cut") + std::string(1, '\0') + ".json"}) {
        EXPECT_THROW(Save(path), ProjectFileError);
        EXPECT_FALSE(fs::exists(File("cut")));
    }
    EXPECT_TRUE(fs::is_empty(mFolder));
}

TEST_F(ProjectFileSaveTest, AProjectWhoseFileWouldNotOpenAgainIsNotWritten)
{
    std::string const path = File("kept.json");
    WriteText(path, "old");
    for (char const* key : {"beach", ""}) {  // the demo's first clip has the key "beach"
        ProjectState state = mDemo;
        state.masterClips.at(state.project.masterClips.back()).key = key;
        EXPECT_THROW(ProjectFile::Write(state, HostModel::Instance(), path), ProjectFileError) << key;
        EXPECT_EQ(ReadText(path), "old") << key;
    }
    EXPECT_EQ(Temporaries().size(), 0u);
}

TEST_F(ProjectFileSaveTest, TheNextSaveRemovesWhatAKilledSaverLeftBehind)
{
    pid_t const gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    std::string const stale = File(std::string(".project.json") + kTemporaryTag + std::to_string(gone) + "-0-dead");
    std::string const running
        = File(std::string(".project.json") + kTemporaryTag + std::to_string(::getppid()) + "-0-live");
    std::string const other = File(std::string(".other.json") + kTemporaryTag + std::to_string(gone) + "-0-dead");
    for (std::string const& path : {stale, running, other})
        WriteText(path, "{\"half\": ");
    Save(File("project.json"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));  // its saver may still be at work
    EXPECT_TRUE(fs::exists(other));    // another target's
}

// Two savers of one target at once: the file is always one whole project, and it is the project
// of a saver that reported success.
TEST_F(ProjectFileSaveTest, TwoSavesOfOneTargetAtOnceLeaveOneWholeProject)
{
    constexpr int kRounds = 30;
    constexpr int kBins = 2000;
    HostModel& model = HostModel::Instance();
    std::vector<ProjectState> projects(2, mDemo);
    for (std::size_t which = 0; which < projects.size(); ++which) {
        ProjectState& state = projects[which];
        state.project.name = which == 0 ? u"First saver" : u"Second saver";
        for (int i = 0; i < kBins; ++i) {
            host::model::ProjectItem bin {model.NewId(), host::model::ProjectItemKind::kBin,
                kelcore::utility::UTF8to16("Bin " + std::to_string(which) + "-" + std::to_string(i)), 0, {}};
            state.projectItems[bin.id] = bin;
            state.projectItems.at(state.project.rootBin).children.push_back(bin.id);
        }
    }
    std::vector<std::string> const texts
        = {ProjectFile::Format(projects[0], model), ProjectFile::Format(projects[1], model)};
    std::string const target = File("shared.json");
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> ready {0};
        bool saved[2] = {false, false};
        std::vector<std::thread> savers;
        for (int which = 0; which < 2; ++which)
            savers.emplace_back([&, which] {
                ++ready;
                while (ready.load() < 2) {}
                try {
                    ProjectFile::Write(projects[which], model, target);
                    saved[which] = true;
                } catch (ProjectFileError const& error) {
                    ADD_FAILURE() << "round " << round << ": " << error.what();
                }
            });
        for (std::thread& saver : savers)
            saver.join();
        std::string const text = ReadText(target);
        EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << "round " << round;
        bool const first = saved[0] && text == texts[0];
        bool const second = saved[1] && text == texts[1];
        EXPECT_TRUE(first || second) << "round " << round;
        fs::remove(target);
    }
    EXPECT_TRUE(Temporaries().empty());
}

}  // namespace
