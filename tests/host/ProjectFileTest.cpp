/*
 * Exercises the text form of a project: parsing and formatting must settle on one stable text, the
 * demo project must hold the content that scripts work on, and faulty input must raise
 * ProjectFileError naming the place. Text goes through Parse into a ProjectState, whose entries
 * refer to each other by id, and back through Format or Write. The tests share the one
 * HostModel::Instance() that these calls take.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace {

using host::model::HostModel;
using host::model::ProjectFile;
using host::model::ProjectFileError;

// The process id in front of the name keeps test processes running side by side off each other's
// files. An empty TMPDIR counts as unset: process 42 then gets /tmp/42-demo.json for demo.json.
std::string TempPath(std::string const& name)
{
    char const* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/" + std::to_string(getpid()) + "-" + name;
}

TEST(ProjectFileTest, AWrittenProjectReadsBackToTheSameProject)
{
    HostModel& model = HostModel::Instance();
    // The demo text may be laid out differently from what Format writes, so it is formatted once
    // first and the comparison is between two outputs of Format.
    std::string const demo = ProjectFile::Format(ProjectFile::Parse(host::model::DemoProjectText(), model), model);
    std::string const again = ProjectFile::Format(ProjectFile::Parse(demo, model), model);
    EXPECT_EQ(demo, again);

    std::string const path = TempPath("demo.json");
    ProjectFile::Write(ProjectFile::Parse(demo, model), model, path);
    EXPECT_EQ(ProjectFile::Format(ProjectFile::Read(path, model), model), demo);
    EXPECT_FALSE(std::filesystem::exists(path + ".saving"));
    std::filesystem::remove(path);
}

TEST(ProjectFileTest, TheDemoProjectHasWhatScriptsNeedToWorkOn)
{
    HostModel& model = HostModel::Instance();
    host::model::ProjectState const state = ProjectFile::Parse(host::model::DemoProjectText(), model);
    host::model::Sequence const& sequence = state.sequences.at(state.project.activeSequence);
    EXPECT_EQ(sequence.videoTracks.size(), 2u);
    EXPECT_EQ(sequence.audioTracks.size(), 4u);
    int kinds[5] = {};
    bool title = false, keyframes = false;
    for (auto const& [id, item] : state.items) {
        // The bounds check keeps a kind outside 0 to 4 from writing past the array.
        if (item.kind >= 0 && item.kind < 5)
            ++kinds[item.kind];
        if (item.childClip && state.masterClips.at(item.childClip->masterClip).media.at(0).titler)
            title = true;
        for (host::model::EntryId component : item.components)
            for (host::model::Parameter const& param : state.components.at(component).params)
                keyframes = keyframes || !param.keyframes.empty();
    }
    EXPECT_GT(kinds[MK::kTrackItemType_Clip], 0);
    EXPECT_GT(kinds[MK::kTrackItemType_Gap], 0);
    EXPECT_GT(kinds[MK::kTrackItemType_Transition], 0);
    EXPECT_TRUE(title);
    EXPECT_TRUE(keyframes);
    int narration = 0, soundtrack = 0;
    for (host::model::EntryId track : sequence.audioTracks) {
        // The comparison adds 0 or 1, so the sums count the tracks holding each role.
        narration += state.tracks.at(track).role == host::model::TrackRole::kNarration;
        soundtrack += state.tracks.at(track).role == host::model::TrackRole::kSoundtrack;
    }
    EXPECT_EQ(narration, 1);
    EXPECT_EQ(soundtrack, 1);
}

TEST(ProjectFileTest, AFileThatIsWrongSaysWhereAndLeavesNothingBehind)
{
    struct Case {
        char const* text;
        char const* where;
    };
    // The where text is searched for inside the message, so it may leave out the front of a path.
    // The keyframe case blames index 1 because its time 5 repeats that of index 0.
    Case const cases[] = {
        {"{", "not JSON"},
        {R"({"format": "other", "version": 1})", "format"},
        {R"({"format": "vn-project", "version": 2})", "version"},
        {R"({"format": "vn-project", "version": 1, "clips": [{"name": "x"}]})", "clips[0].key"},
        {R"({"format": "vn-project", "version": 1, "sequences": [{"videoTracks": [{"items": [{"clip": "nope"}]}]}]})",
            "sequences[0].videoTracks[0].items[0].clip"},
        {R"({"format": "vn-project", "version": 1, "sequences": [{"audioTracks": [{"items": [{"start": 5, "end": 1}]}]}]})",
            "sequences[0].audioTracks[0].items[0].end"},
        {R"({"format": "vn-project", "version": 1, "sequences": [{"videoTracks": [{"items": [{"kind": "clip", "components":
         [{"params": [{"keyframes": [{"time": 5, "value": 1}, {"time": 5, "value": 2}]}]}]}]}]}]})",
            "params[0].keyframes[1].time"},
        {R"({"format": "vn-project", "version": 1, "sequences": [{"audioTracks": [{"channels": "7.1"}]}]})",
            "audioTracks[0].channels"},
    };
    for (Case const& c : cases) {
        try {
            ProjectFile::Parse(c.text, HostModel::Instance());
            ADD_FAILURE() << c.text;
        } catch (ProjectFileError const& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(ProjectFile::Read(TempPath("missing.json"), HostModel::Instance()), ProjectFileError);
    // The process id lands before the folder name, as in 42-no-such-folder/out.json, so the parent
    // folder is missing and no output can be created there.
    std::string const unwritable = TempPath("no-such-folder/out.json");
    EXPECT_THROW(ProjectFile::Write(host::model::ProjectState(), HostModel::Instance(), unwritable), ProjectFileError);
    EXPECT_FALSE(std::filesystem::exists(unwritable + ".saving"));
}

}  // namespace
