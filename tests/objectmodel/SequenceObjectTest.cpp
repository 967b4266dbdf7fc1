/*
 * Checks the script object for a sequence: its member table, its cached lists of track objects,
 * and the way it is bound to a host sequence. Tests change the host model directly, then read the
 * object through the script variable `main` and rebuild its lists through the C++ pointer
 * `sequence`. Both reach the same object, so a rebuild on one side is visible on the other. The
 * track lists are a snapshot that changes when they are rebuilt, while the name is read through
 * the binding, and several tests rely on the two getting out of step.
 */
#include <string>
#include <vector>

#include "DOM/timeline/SequenceObject.h"
#include "ProjectFixture.h"
#include "kelcore/classref/NullInterfaceException.h"

namespace objectmodeltest {
namespace {

using host::model::MediaKind;

// Opens the project and keeps the active sequence's object in two forms, for script and for C++.
class SequenceObjectTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        OpenAndBind("tree.json");
        // Declares the script variable the tests use. If this assertion fails, GoogleTest skips
        // the test body, so `sequence` is not used while null.
        ASSERT_EQ(Eval("var main = project.sequence; main.name"), "Main");
        // The pointer owns nothing; the object stays alive because it is held elsewhere, as by the
        // script's `main`.
        sequence = static_cast<KVR::DOM::SequenceObject*>(project->GetActiveSequence().get());
    }

    KVR::DOM::SequenceObject* sequence = nullptr;
};

// Members are identified by position, so inserting or removing one shifts those after it. The
// checks at 50, 51 and 75 would notice such a shift even if the total were still 76.
TEST_F(SequenceObjectTest, AllSeventySixMembersAreRegisteredInTheirPlaces)
{
    std::vector<std::string> const names = MembersInIdOrder(*sequence);
    ASSERT_EQ(names.size(), 76u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8),
        (std::vector<std::string> {"name", "getVideoTrackAt", "numVideoTracks", "getAudioTrackAt", "getNarrationTrack",
            "getSoundTrack", "numAudioTracks", "refreshAllTracks"}));
    EXPECT_EQ(names[8], "renderPreview");
    EXPECT_EQ(names[50], "setCTIAtFrame");
    EXPECT_EQ(names[51], "CTI");
    EXPECT_EQ(names[75], "guid");
    EXPECT_EQ(Eval("main.guid"), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(Eval("main.razor()"), kBadArguments);  // not written yet
}

TEST_F(SequenceObjectTest, OneTrackObjectPerDistinctNameOfEachMediaType)
{
    EXPECT_EQ(Eval("main.numVideoTracks"), "3");  // the second V1 has none
    EXPECT_EQ(Eval("[main.getVideoTrackAt(0).name, main.getVideoTrackAt(1).name, main.getVideoTrackAt(2).name].join()"),
        "V1,V2,Shared");
    EXPECT_EQ(Eval("main.numAudioTracks"), "5");  // Shared again, and music beside Music
    EXPECT_EQ(Eval("main.getAudioTrackAt(4).name"), "music");
    // The same object comes back on each call, so scripts may compare tracks by identity.
    EXPECT_EQ(Eval("main.getVideoTrackAt(0) === main.getVideoTrackAt(0)"), "true");
    EXPECT_EQ(Eval("main.getVideoTrackAt(0).numItems"), "1");
    // With three video and five audio track objects, the indexes 3 and 5 are the first ones out of
    // range. They fail just like a missing or non-numeric index.
    for (char const* call :
        {"main.getVideoTrackAt(3)", "main.getVideoTrackAt()", "main.getVideoTrackAt('x')", "main.getAudioTrackAt(5)"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_EQ(Eval("main.refreshAllTracks()"), "true");
}

TEST_F(SequenceObjectTest, NarrationAndSoundTrackAreTheAudioTracksTheHostUsesForThem)
{
    EXPECT_EQ(Eval("main.getNarrationTrack() === main.getAudioTrackAt(1)"), "true");
    EXPECT_EQ(Eval("main.getSoundTrack() === main.getAudioTrackAt(3)"), "true");
    // A sequence without them answers with a track object bound to nothing, which stays usable.
    boost::intrusive_ptr<KVR::DOM::SequenceObject> other(new KVR::DOM::SequenceObject);
    other->SetSequence(host::views::ViewOfSequence(State().project.sequences.at(1)));
    Publish("other", other);
    EXPECT_EQ(Eval("var none = other.getNarrationTrack(); [none.numItems, none.numComponents].join()"), "0,0");
    EXPECT_EQ(Eval("none.name"), kBadArguments);
    // Each missing track gets an object of its own, so two of them do not compare equal.
    EXPECT_EQ(Eval("other.getSoundTrack() === none"), "false");
}

TEST_F(SequenceObjectTest, NothingFollowsTheHostsTracksUntilTheListsAreRebuilt)
{
    EXPECT_EQ(Eval("var first = main.getVideoTrackAt(0); first.name"), "V1");
    // The new track must go into both the track table and its sequence's list of ids, since the
    // sequence refers to tracks by id.
    HostModel::Instance().Edit([](host::model::ProjectState& state) {
        host::model::Track track;
        track.id = HostModel::Instance().NewId();
        track.sequence = state.project.sequences.at(0);
        track.name = u"V3";
        state.tracks[track.id] = track;
        state.sequences.at(track.sequence).videoTracks.push_back(track.id);
        return true;
    });
    // The count comes from the cached list and not from the host, which now has one more track.
    EXPECT_EQ(Eval("main.numVideoTracks"), "3");
    sequence->RefreshTracks();
    EXPECT_EQ(Eval("[main.numVideoTracks, main.getVideoTrackAt(3).name].join()"), "4,V3");
    // A rebuild replaces the track objects, so even one whose host track is unchanged becomes
    // invalid and scripts must fetch it again.
    EXPECT_EQ(Eval("first.name"), kInvalidObject);
}

TEST_F(SequenceObjectTest, ATrackListHalfRebuiltIsNotHandedOut)
{
    // A clip without a child clip on the last video track makes the rebuild fail there.
    HostModel::Instance().Edit([](host::model::ProjectState& state) {
        // Index 3 is the host's fourth video track, though the script sees three because the
        // second V1 has no object. Placing the clip there makes the rebuild fail after the earlier
        // tracks have been handled.
        host::model::Track& track
            = state.tracks.at(state.sequences.at(state.project.sequences.at(0)).videoTracks.at(3));
        host::model::TrackItem item;
        item.id = HostModel::Instance().NewId();
        item.track = track.id;
        item.kind = MK::kTrackItemType_Clip;
        state.items[item.id] = item;
        track.items.push_back(item.id);
        return true;
    });
    EXPECT_THROW(sequence->RefreshTracks(), kelcore::classref::NullInterfaceException);
    // The failure blocks the audio members as well as the video ones, and a refresh from script
    // meets the same clip and fails too.
    for (char const* call : {"main.numVideoTracks", "main.getVideoTrackAt(0)", "main.numAudioTracks",
             "main.getNarrationTrack()", "main.refreshAllTracks()"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_EQ(Eval("main.name"), "Main");
    // Undoing the edit removes the clip, after which one rebuild makes the lists usable again.
    ASSERT_TRUE(HostModel::Instance().Undo());
    sequence->RefreshTracks();
    EXPECT_EQ(Eval("main.numVideoTracks"), "3");
}

TEST_F(SequenceObjectTest, SetCTIAtFrameRebindsToTheActiveSequenceAndMovesItsPlayhead)
{
    EXPECT_EQ(Eval("main.setCTIAtFrame(30)"), "true");
    EXPECT_EQ(Eval("main.name"), "Nested");  // the active sequence, bound for good
    // The position is the frame number times the length of a frame in the host's time units: 30 *
    // 10160640000 = 304819200000, which needs 64 bits.
    EXPECT_EQ(State().sequences.at(State().project.sequences.at(1)).playerPosition, 30 * 10160640000);
    EXPECT_EQ(Eval("main.numVideoTracks"), "3");  // the lists still describe Main

    HostModel::Instance().Adjust(
        [](host::model::ProjectState& state) { state.project.activeSequence = host::model::kNoEntry; });
    // Drops the entry logged by the successful call, so the last check sees only the failing one.
    host::HostLog::Instance().Clear();
    EXPECT_EQ(Eval("main.setCTIAtFrame()"), kBadArguments);
    EXPECT_EQ(Eval("main.name"), "Nested");  // still bound and usable
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("LT::SequenceActions::SetSequencePlayerPosition").empty());
}

// Counts and refreshing work without a sequence, giving 0 and true, while anything that needs the
// sequence itself or a track at an index is an error.
TEST_F(SequenceObjectTest, AnUnboundSequenceObjectHasEmptyLists)
{
    Publish("unbound", ObjectPtr(new KVR::DOM::SequenceObject));
    EXPECT_EQ(Eval("[unbound.numVideoTracks, unbound.numAudioTracks, unbound.refreshAllTracks()].join()"), "0,0,true");
    for (char const* call :
        {"unbound.name", "unbound.guid", "unbound.getVideoTrackAt(0)", "unbound.getAudioTrackAt(0)"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_EQ(Eval("unbound.getNarrationTrack().numItems"), "0");
}

}  // namespace
}  // namespace objectmodeltest
