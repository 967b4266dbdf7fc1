/*
 * Edits the demo project through HostModel and checks undo, redo, failed changes and the views
 * that scripts hold on project entries. Changes go through Edit, directly or by way of an
 * LT::Track handle, and a change that is accepted becomes one undo step. Checks read the live
 * project through State, or compare its whole formatted text. Each test starts the simulated host
 * with a fresh demo project and stops it again, so step counts begin at zero.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>

#include "app/SimulatedHost.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/Track.h"
#include "mk/IChildClip.h"
#include "mk/IClipTrack.h"
#include "mk/IClipTrackItem.h"
#include "mk/ISequence.h"
#include "mk/ITrack.h"
#include "mk/ITrackGroup.h"
#include "mk/ITrackItem.h"
#include "mk/MediaType.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::ProjectState;

class HostModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::SimulatedHost::Start();
        host::SimulatedHost::OpenDemoProject();
    }
    void TearDown() override { host::SimulatedHost::Stop(); }

    // Needs an open project, as the pointer is followed directly; it must not be called after
    // Close.
    static ProjectState const& State() { return *HostModel::Instance().Project(); }
    // Ids are looked up afresh from the sequence's track list, whose first entry is the track
    // named "Video 1" in the demo project.
    static EntryId FirstVideoTrack() { return State().sequences.at(State().project.sequences.at(0)).videoTracks.at(0); }
    static kelcore::UTF16String NameOf(EntryId track) { return State().tracks.at(track).name; }
    // The whole project as text, so that a difference in a part the case did not mean to change is
    // noticed too.
    static std::string Text() { return host::model::ProjectFile::Format(State(), HostModel::Instance()); }
    // Goes through the LT::Track handle and not through Edit, so a name that differs makes one
    // step just as a script's rename does.
    static void Rename(EntryId track, std::string const& name)
    {
        LT::Track(host::views::ViewOfTrack(track)).SetName(kelcore::utility::UTF8to16(name));
    }
};

// The bytes the process has taken from the heap and not given back.
std::size_t HeapInUse()
{
    struct mallinfo2 const info = mallinfo2();
    // Large blocks that the allocator maps separately are not part of uordblks, so both figures
    // are added to see the whole use.
    return info.uordblks + info.hblkhd;
}

TEST_F(HostModelTest, UndoAndRedoRevertAndReapplyWholeSteps)
{
    EntryId const track = FirstVideoTrack();
    LT::Track handle(host::views::ViewOfTrack(track));
    handle.SetName(u"First");
    handle.SetName(u"Second");
    handle.SetName(u"Second");  // changes nothing: no step
    // Three calls but two steps, because the third sets the name the track already has.
    EXPECT_EQ(HostModel::Instance().UndoCount(), 2u);
    EXPECT_TRUE(State().project.dirty);

    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(NameOf(track), u"First");
    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(NameOf(track), u"Video 1");
    // Both steps are used up, so there is nothing to undo and the call says so instead of failing.
    EXPECT_FALSE(HostModel::Instance().Undo());
    ASSERT_TRUE(HostModel::Instance().Redo());
    EXPECT_EQ(NameOf(track), u"First");

    handle.SetName(u"Third");  // a new step drops what could be redone
    EXPECT_EQ(HostModel::Instance().RedoCount(), 0u);
    EXPECT_FALSE(HostModel::Instance().Redo());
    // The log names the track as it was before the rename: the redo had brought back "First" when
    // "Third" was set.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::Track::SetName").back().args,
        (std::vector<std::string> {"Sequence 01/First", "Third"}));
}

TEST_F(HostModelTest, EveryKindOfEditIsRevertedAndReappliedExactly)
{
    struct Case {
        char const* name;
        std::function<void(ProjectState&)> change;
    };
    EntryId const track = FirstVideoTrack();
    // The cases reach the state in different ways: by changing a field, erasing, inserting,
    // looping over a table and assigning a whole table. Each way has to be noticed for undo to
    // restore it.
    Case const cases[] = {
        {"rename a track", [&](ProjectState& state) { state.tracks.at(track).name = u"Renamed"; }},
        {"remove a track and its items",
            [&](ProjectState& state) {
                auto& tracks = state.sequences.at(state.tracks.at(track).sequence).videoTracks;
                tracks.erase(tracks.begin());
                // The items are erased before their track, because the list of their ids is stored
                // in the track.
                for (EntryId item : state.tracks.at(track).items)
                    state.items.erase(item);
                state.tracks.erase(state.tracks.find(track));
            }},
        {"add a bin",
            [&](ProjectState& state) {
                EntryId const bin = HostModel::Instance().NewId();
                // A new entry takes two changes, one in its table and one in the parent's list of
                // children, and a single undo must take back both.
                state.projectItems[bin] = {bin, host::model::ProjectItemKind::kBin, u"New", 0, {}};
                state.projectItems.at(state.project.rootBin).children.push_back(bin);
            }},
        {"add a clip to the project",
            [&](ProjectState& state) {
                host::model::MasterClip clip;
                clip.id = HostModel::Instance().NewId();
                clip.key = "added";
                state.masterClips[clip.id] = clip;
                state.project.masterClips.push_back(clip.id);
            }},
        {"move an item behind the others",
            [&](ProjectState& state) {
                host::model::Track& edited = state.tracks.at(track);
                host::model::TrackItem& first = state.items.at(edited.items.front());
                // Both ends move by the same amount, so the length stays and only the order within
                // the track changes when it is sorted.
                first.end += 1000000000000;
                first.start += 1000000000000;
                host::model::SortTrackItems(state, edited);
            }},
        {"change every component",
            [&](ProjectState& state) {
                for (auto& [id, component] : state.components)
                    component.displayName += u"!";
            }},
        {"replace a whole table",
            [&](ProjectState& state) {
                // Works on a copy and assigns it back, so the table is replaced as a whole
                // although just one item differs.
                auto items = state.items;
                items.at(State().tracks.at(track).items.front()).end += 1;
                state.items = items;
            }},
    };
    for (Case const& c : cases) {
        std::string const before = Text();
        ASSERT_TRUE(HostModel::Instance().Edit([&](ProjectState& state) {
            c.change(state);
            return true;
        }));
        std::string const after = Text();
        // Makes sure the case changed something; otherwise the comparisons after undo and redo
        // would pass without proving anything.
        ASSERT_NE(after, before) << c.name;
        ASSERT_TRUE(HostModel::Instance().Undo());
        EXPECT_EQ(Text(), before) << c.name;
        ASSERT_TRUE(HostModel::Instance().Redo());
        EXPECT_EQ(Text(), after) << c.name;
        // The second undo checks that a redone step can be reverted as exactly as the original
        // edit, and leaves the project as the next case expects it.
        ASSERT_TRUE(HostModel::Instance().Undo());
        EXPECT_EQ(Text(), before) << c.name;
    }
}

// Renaming a track of a project with thousands of items keeps that track per step, not the
// project: the heap grows by far less than one copy of it over all the steps together.
TEST_F(HostModelTest, AnUndoStepCostsWhatTheEditChanged)
{
    constexpr int kItems = 5000;
    constexpr int kEdits = 50;
    constexpr std::size_t kAllowedGrowth = 512 * 1024;
    EntryId const full = FirstVideoTrack();
    // The renames go to the second video track while the thousands of items sit on the first, so a
    // step that copied more than the edited track would show in the heap.
    EntryId const track = State().sequences.at(State().project.sequences.at(0)).videoTracks.at(1);
    ASSERT_TRUE(HostModel::Instance().Edit([&](ProjectState& state) {
        for (int i = 0; i < kItems; ++i) {
            host::model::TrackItem item;
            item.id = HostModel::Instance().NewId();
            item.track = full;
            item.start = 1000000000000 + i;
            item.end = item.start + 1;
            state.items[item.id] = item;
            state.tracks.at(full).items.push_back(item.id);
        }
        return true;
    }));
    // Measured after the items were added, so neither they nor the undo step of that large edit
    // count as growth.
    std::size_t const start = HeapInUse();
    for (int i = 0; i < kEdits; ++i)
        Rename(track, "Edit " + std::to_string(i));
    // The sizes are unsigned. Taking the smaller value first gives 0 when the heap has shrunk,
    // where a plain subtraction would wrap to a huge number.
    std::size_t const grown = HeapInUse() - std::min(start, HeapInUse());
    // 512 KiB over 50 edits leaves about 10 KB for a step, far less than a copy of 5000 items.
    EXPECT_LT(grown, kAllowedGrowth) << grown / kEdits << " bytes per step";
    ASSERT_TRUE(HostModel::Instance().Undo());
    // The last rename was "Edit 49", so one undo leads to "Edit 48".
    EXPECT_EQ(NameOf(track), u"Edit 48");
}

TEST_F(HostModelTest, TheHistoryKeepsTheLastStepsAHostKeeps)
{
    constexpr std::size_t kMore = 5;
    EntryId const track = FirstVideoTrack();
    // Five renames more than the history holds push out the five oldest steps.
    for (std::size_t i = 0; i < HostModel::kMaxUndoSteps + kMore; ++i)
        Rename(track, "Name " + std::to_string(i));
    EXPECT_EQ(HostModel::Instance().UndoCount(), HostModel::kMaxUndoSteps);
    while (HostModel::Instance().Undo()) {}
    // The steps that set "Name 0" to "Name 4" are gone, so undoing all the rest stops at "Name 4"
    // and not at "Video 1".
    EXPECT_EQ(NameOf(track), kelcore::utility::UTF8to16("Name " + std::to_string(kMore - 1)));
    EXPECT_EQ(HostModel::Instance().RedoCount(), HostModel::kMaxUndoSteps);
    while (HostModel::Instance().Redo()) {}
    EXPECT_EQ(
        NameOf(track), kelcore::utility::UTF8to16("Name " + std::to_string(HostModel::kMaxUndoSteps + kMore - 1)));
}

// The file is not undone: undo and redo keep where the project is saved and tell whether it
// differs from what that file holds.
TEST_F(HostModelTest, UndoKeepsTheFileAndTellsWhetherTheProjectDiffersFromIt)
{
    EntryId const track = FirstVideoTrack();
    HostModel& model = HostModel::Instance();
    Rename(track, "Saved");
    // Marking the project as saved is not a step of its own: the first undo below takes back
    // "After", the second "Saved".
    model.MarkSaved("/projects/saved.json");
    Rename(track, "After");
    struct Step {
        bool (HostModel::*move)();
        char16_t const* name;
        bool dirty;
    };
    // Moving away from the saved state in either direction makes the project dirty, and coming
    // back to it makes it clean again, so the flag follows the position in the history and not the
    // number of edits.
    for (Step const& step : {Step {&HostModel::Undo, u"Saved", false}, Step {&HostModel::Undo, u"Video 1", true},
             Step {&HostModel::Redo, u"Saved", false}, Step {&HostModel::Redo, u"After", true}}) {
        ASSERT_TRUE((model.*step.move)());
        EXPECT_EQ(NameOf(track), step.name);
        EXPECT_EQ(State().project.dirty, step.dirty) << kelcore::utility::UTF16toStdString(step.name);
        EXPECT_EQ(State().project.path, "/projects/saved.json");
    }
}

TEST_F(HostModelTest, AChangeThatFailsLeavesProjectAndHistoryAlone)
{
    EntryId const track = FirstVideoTrack();
    // A change can fail by throwing or by returning false. Either way what it had already done is
    // rolled back, and an exception is passed on to the caller.
    EXPECT_THROW(HostModel::Instance().Edit([track](ProjectState& state) -> bool {
        state.tracks.at(track).name = u"Half done";
        throw std::runtime_error("refused");
    }),
        std::runtime_error);
    EXPECT_EQ(NameOf(track), u"Video 1");
    EXPECT_FALSE(HostModel::Instance().Edit([track](ProjectState& state) {
        state.tracks.at(track).name = u"Half done";
        // Renamed and then erased within one change: the rollback has to bring the track back
        // under its old name, not just put back the last value.
        state.tracks.erase(track);
        return false;
    }));
    EXPECT_EQ(NameOf(track), u"Video 1");
    EXPECT_EQ(HostModel::Instance().UndoCount(), 0u);
    EXPECT_FALSE(State().project.dirty);
}

TEST_F(HostModelTest, ViewsOfRemovedEntriesAnswerAsEmptyObjectsUntilUndoBringsThemBack)
{
    EntryId const track = FirstVideoTrack();
    EntryId const clip = State().tracks.at(track).items.at(0);
    // The views are taken while the entries exist and are kept over the removal and the undo, as a
    // script would hold them.
    MK::ITrackRef const trackView = host::views::ViewOfTrack(track);
    MK::ITrackItemRef const itemView = host::views::ViewOfTrackItem(clip);
    MK::ISequenceRef const sequenceView = host::views::ViewOfSequence(State().project.sequences.at(0));
    ASSERT_FALSE(kelcore::classref::QueryInterfaceRef<MK::IClipTrackItem>(itemView).IsNull());

    HostModel::Instance().Edit([&](ProjectState& state) {
        EntryId const sequence = state.tracks.at(track).sequence;
        auto& tracks = state.sequences.at(sequence).videoTracks;
        tracks.erase(tracks.begin());
        for (EntryId item : state.tracks.at(track).items)
            state.items.erase(item);
        state.tracks.erase(track);
        return true;
    });
    EXPECT_EQ(trackView->GetName(), u"");
    EXPECT_EQ(trackView->GetMediaType(), kelcore::utility::Guid());
    MK::TrackItemList items;
    kelcore::classref::QueryInterfaceRef<MK::IClipTrack>(trackView)->GetTrackItems(items, 1, 1);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(itemView->GetEnd(), kelmediatypes::kTime_Zero);
    // The clip interface was available before the removal and is not now, so callers have to query
    // again and test for null instead of relying on an earlier answer.
    EXPECT_TRUE(kelcore::classref::QueryInterfaceRef<MK::IClipTrackItem>(itemView).IsNull());
    // The sequence itself is still there, and its view counts the one video track that remains.
    EXPECT_EQ(sequenceView->GetTrackGroup(MK::kMediaType_Video)->GetTrackCount(), 1u);

    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(trackView->GetName(), u"Video 1");
    EXPECT_EQ(
        kelcore::classref::QueryInterfaceRef<MK::IClipTrackItem>(itemView)->GetChildClip()->GetName(), u"Beach.mov");
    // The track is back in its old first place and not added behind the other one.
    EXPECT_EQ(sequenceView->GetTrackGroup(MK::kMediaType_Video)->GetTrackAt(0)->GetIndex(), 0u);
}

TEST_F(HostModelTest, AClosedProjectLeavesEveryViewEmpty)
{
    // The view has to be taken first, since finding the track needs the project that Close
    // removes.
    MK::ITrackRef const trackView = host::views::ViewOfTrack(FirstVideoTrack());
    HostModel::Instance().Close();
    EXPECT_EQ(trackView->GetName(), u"");
    // Without a project an edit is refused with false, even though the change itself would return
    // true.
    EXPECT_FALSE(HostModel::Instance().Edit([](ProjectState&) { return true; }));
}

}  // namespace
