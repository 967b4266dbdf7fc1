#include <string>
#include <vector>

#include "TimelineProjectFixture.h"
#include "app/TimelinePanel.h"
#include "base/Reactions.h"
#include "tvn/EditCommands.h"

namespace objectmodeltest {
namespace {

using host::model::HostModel;
using host::model::MediaKind;
using Names = std::vector<std::string>;

class SequenceEditingTest : public TimelineProjectTest {};

TEST_F(SequenceEditingTest, AddingTracksChangesTheSequenceAndRefreshesTheTrackLists)
{
    EXPECT_EQ(Eval("var v2 = s.getVideoTrackAt(1); s.addTracks()"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::SequenceActions::AddTracks").at(0).args,
        (Names {"Edit", "1", "0", "1", "1", "0", "0", "1", "0"}));
    EXPECT_EQ(TrackNames(MediaKind::kVideo), (Names {"V1", "V2", "Video 1"}));
    EXPECT_EQ(TrackNames(MediaKind::kAudio), (Names {"A1", "Narration", "Audio 1"}));
    EXPECT_EQ(Eval("[s.numVideoTracks, s.getVideoTrackAt(2).name, s.numAudioTracks, s.getAudioTrackAt(2).name].join()"),
        "3,Video 1,3,Audio 1");
    EXPECT_EQ(Eval("v2.name"), kInvalidObject);  // the lists were rebuilt
    EXPECT_EQ(HostModel::Instance().UndoCount(), 1u);

    // Two video tracks before the first, one 5.1 submix after the audio tracks.
    EXPECT_EQ(Eval("s.addTracks(2, 1, 0, 1, 0, 1, 2, 0)"), "true");
    EXPECT_EQ(TrackNames(MediaKind::kVideo), (Names {"Video 2", "Video 3", "V1", "V2", "Video 1"}));
    EXPECT_EQ(TrackNames(MediaKind::kAudio), (Names {"A1", "Narration", "Audio 1", "Submix 1"}));
    host::model::Track const& submix = State().tracks.at(Edited().audioTracks.back());
    EXPECT_TRUE(submix.submix);
    EXPECT_EQ(submix.channelType, host::model::kChannel51);

    // The host refuses an unknown placement or channel layout and more tracks than a group holds;
    // the script still gets true and nothing changes.
    std::size_t const steps = HostModel::Instance().UndoCount();
    for (char const* call :
        {"s.addTracks(1, 7)", "s.addTracks(0, 0, 1, 9)", "s.addTracks(95)", "s.addTracks(4294967295)"})
        EXPECT_EQ(Eval(call), "true") << call;
    EXPECT_EQ(Edited().videoTracks.size(), 5u);
    EXPECT_EQ(HostModel::Instance().UndoCount(), steps);

    EXPECT_EQ(Eval("app.undo()"), "true");
    EXPECT_EQ(TrackNames(MediaKind::kVideo), (Names {"V1", "V2", "Video 1"}));
    EXPECT_EQ(Eval("s.numVideoTracks"), "3");  // the host asked for the track lists to be rebuilt
}

TEST_F(SequenceEditingTest, RemovingTracksTakesTheirItemsAndRefreshesTheTrackLists)
{
    ASSERT_EQ(Eval("s.addTracks(1, 0, 1, 1, 0, 1, 1, 0)"), "true");
    std::size_t const items = State().items.size();
    // By default every empty video and audio track goes, the narration track and submixes stay.
    EXPECT_EQ(Eval("s.removeTracks()"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::SequenceActions::RemoveTracks").at(0).args,
        (Names {"Edit", "1", "0", "1", "0", "0", "0", "true"}));
    EXPECT_EQ(TrackNames(MediaKind::kVideo), (Names {"V1"}));
    EXPECT_EQ(TrackNames(MediaKind::kAudio), (Names {"A1", "Narration", "Submix 1"}));
    EXPECT_EQ(Eval("[s.numVideoTracks, s.numAudioTracks].join()"), "1,3");

    // The track at an index goes with its items and their components.
    EXPECT_EQ(Eval("s.removeTracks(2, 0, 0, 0, 2, 0)"), "true");
    EXPECT_TRUE(Edited().videoTracks.empty());
    EXPECT_EQ(TrackNames(MediaKind::kAudio), (Names {"A1", "Narration"}));
    EXPECT_EQ(State().items.size(), items - 2);
    EXPECT_TRUE(State().components.empty());
    EXPECT_EQ(Eval("s.numVideoTracks"), "0");

    // An index past the group's end or an unknown removal changes nothing.
    for (char const* call : {"s.removeTracks(0, 0, 2, 2)", "s.removeTracks(0, 0, 5)"})
        EXPECT_EQ(Eval(call), "true") << call;
    EXPECT_EQ(TrackNames(MediaKind::kAudio), (Names {"A1", "Narration"}));

    EXPECT_EQ(Eval("app.undo()"), "true");
    EXPECT_EQ(TrackNames(MediaKind::kVideo), (Names {"V1"}));
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-2 2-4");
    EXPECT_EQ(State().components.size(), 1u);
}

TEST_F(SequenceEditingTest, TimelineCommandsEditTheItemsAtThePlayhead)
{
    EXPECT_EQ(Eval("[s.selectAll(), s.setCTI(1), s.razor()].join()"), "true,true,true");
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-1 1-2 2-4");
    EXPECT_EQ(ItemSpans(MediaKind::kAudio, 0), "0-1 1-4");
    EXPECT_EQ(Edited().selection.size(), 5u);               // both halves of each selected item
    EXPECT_EQ(State().components.size(), 2u);               // each half of the first clip has its own blur
    EXPECT_EQ(Eval("s.getVideoTrackAt(0).numItems"), "3");  // rebuilt after the command
    EXPECT_EQ(HostModel::Instance().UndoCount(), 1u);       // selection and playhead are no edits

    // Copy the selection and paste it at the end (the playhead goes no farther than the end, 4 s)
    // over the same tracks: the pasted items are selected.
    EXPECT_EQ(Eval("[s.copy(), s.setCTI(10), s.paste()].join()"), "true,true,true");
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-1 1-2 2-4 4-5 5-6 6-8");
    EXPECT_EQ(ItemSpans(MediaKind::kAudio, 0), "0-1 1-4 4-5 5-8");
    EXPECT_EQ(Eval("s.getAudioTrackAt(0).numItems"), "4");
    ASSERT_EQ(Edited().selection.size(), 5u);
    EXPECT_EQ(State().items.at(Edited().selection.front()).start, 4 * kSecond);
    EXPECT_EQ(Eval("s.clear()"), "true");  // lifts the pasted selection
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-1 1-2 2-4");

    // Cut takes the selection to the clipboard; a paste over existing items replaces them.
    EXPECT_EQ(Eval("[s.deselectAll(), s.selectAll(), s.cut()].join()"), "true,true,true");
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "");
    EXPECT_EQ(Eval("s.getVideoTrackAt(0).numItems"), "0");
    EXPECT_EQ(Eval("[s.setCTI(0), s.paste(), s.setCTI(1.5), s.paste()].join()"), "true,true,true,true");
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-1 1-1.5 1.5-2.5 2.5-3.5 3.5-5.5");
    EXPECT_EQ(ItemSpans(MediaKind::kAudio, 0), "0-1 1-1.5 1.5-2.5 2.5-5.5");

    // Each edit is one undo step: back through the pastes, the cut and the clear.
    for (int step = 0; step < 4; ++step)
        ASSERT_EQ(Eval("app.undo()"), "true");
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-1 1-2 2-4 4-5 5-6 6-8");
    ASSERT_EQ(Eval("app.undo() && app.undo()"), "true");
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-2 2-4");
    EXPECT_EQ(State().components.size(), 1u);
}

// Item objects end at the razor; the track shows every cut of a run of razors when next read.
TEST_F(SequenceEditingTest, ARunOfRazorsEndsTheHeldItemsAndTheTracksShowEveryCut)
{
    ASSERT_EQ(Eval("var v1 = s.getVideoTrackAt(0); var held = v1.getItemAt(1); held.start.secs"), "2");
    EXPECT_EQ(Eval("[0.5, 1, 1.5, 3].every(function (t) { return s.setCTI(t) && s.razor(); })"), "true");
    EXPECT_EQ(Eval("held.start"), kInvalidObject);
    EXPECT_EQ(ItemSpans(MediaKind::kVideo, 0), "0-0.5 0.5-1 1-1.5 1.5-2 2-3 3-4");
    EXPECT_EQ(Eval("[v1.numItems, v1.getItemAt(5).start.secs.toFixed(2), s.getAudioTrackAt(0).numItems].join()"),
        "6,3.00,5");
    // A razor where every track already has a cut changes nothing.
    EXPECT_EQ(Eval("[s.razor(), v1.numItems, v1.getItemAt(1).end.secs].join()"), "true,6,1");
}

TEST_F(SequenceEditingTest, CommandsNobodyTakesGiveFalseAndTheItemsAreStillRebuilt)
{
    ASSERT_EQ(Eval("var v1 = s.getVideoTrackAt(0); v1.numItems"), "2");
    host::TimelinePanel::Close();
    HostModel::Instance().Edit([](host::model::ProjectState& state) {
        host::model::Track& track
            = state.tracks.at(state.sequences.at(state.project.sequences.at(0)).videoTracks.at(0));
        state.items.erase(track.items.back());
        track.items.pop_back();
        return true;
    });
    EXPECT_EQ(Eval("[s.selectAll(), s.deselectAll()].join()"), "false,false");
    EXPECT_EQ(Eval("v1.numItems"), "2");
    EXPECT_EQ(Eval("s.clear()"), "false");
    EXPECT_EQ(Eval("[v1.numItems, s.razor()].join()"), "1,false");
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("NQL::Handler::Command").empty());

    host::TimelinePanel::Open();
    for (std::int32_t command : {TVN::kCommand_Copy, TVN::kCommand_RenderPreview, TVN::kCommand_DeletePreviews}) {
        host::Reactions::Command refused;
        refused.accept = false;
        host::Reactions::Instance().OnCommand(command, refused);
    }
    EXPECT_EQ(
        Eval("[s.copy(), s.renderPreview(), s.deleteRenderedFiles(), s.selectAll()].join()"), "false,false,false,true");
    std::vector<host::HostLog::Entry> const posted = host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand");
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].args, (Names {"workspace manager", "17004"}));
    EXPECT_EQ(posted[1].args, (Names {"workspace manager", "'Prvw'"}));
    EXPECT_EQ(posted[2].args.at(1), "'DPrv'");
}

}  // namespace
}  // namespace objectmodeltest
