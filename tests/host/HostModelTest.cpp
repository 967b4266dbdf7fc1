#include <gtest/gtest.h>

#include "app/SimulatedHost.h"
#include "base/HostLog.h"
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

    static ProjectState const& State() { return *HostModel::Instance().Project(); }
    static EntryId FirstVideoTrack() { return State().sequences.at(State().project.sequences.at(0)).videoTracks.at(0); }
    static kelcore::UTF16String NameOf(EntryId track) { return State().tracks.at(track).name; }
};

TEST_F(HostModelTest, UndoAndRedoRevertAndReapplyWholeSteps)
{
    EntryId const track = FirstVideoTrack();
    LT::Track handle(host::views::ViewOfTrack(track));
    handle.SetName(u"First");
    handle.SetName(u"Second");
    handle.SetName(u"Second");  // changes nothing: no step
    EXPECT_EQ(HostModel::Instance().UndoCount(), 2u);
    EXPECT_TRUE(State().project.dirty);

    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(NameOf(track), u"First");
    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(NameOf(track), u"Video 1");
    EXPECT_FALSE(HostModel::Instance().Undo());
    ASSERT_TRUE(HostModel::Instance().Redo());
    EXPECT_EQ(NameOf(track), u"First");

    handle.SetName(u"Third");  // a new step drops what could be redone
    EXPECT_EQ(HostModel::Instance().RedoCount(), 0u);
    EXPECT_FALSE(HostModel::Instance().Redo());
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::Track::SetName").back().args,
        (std::vector<std::string> {"Sequence 01/First", "Third"}));
}

TEST_F(HostModelTest, AChangeThatFailsLeavesProjectAndHistoryAlone)
{
    EntryId const track = FirstVideoTrack();
    EXPECT_THROW(HostModel::Instance().Edit([track](ProjectState& state) -> bool {
        state.tracks.at(track).name = u"Half done";
        throw std::runtime_error("refused");
    }),
        std::runtime_error);
    EXPECT_EQ(NameOf(track), u"Video 1");
    EXPECT_EQ(HostModel::Instance().UndoCount(), 0u);
    EXPECT_FALSE(State().project.dirty);
}

TEST_F(HostModelTest, ViewsOfRemovedEntriesAnswerAsEmptyObjectsUntilUndoBringsThemBack)
{
    EntryId const track = FirstVideoTrack();
    EntryId const clip = State().tracks.at(track).items.at(0);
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
    EXPECT_TRUE(kelcore::classref::QueryInterfaceRef<MK::IClipTrackItem>(itemView).IsNull());
    EXPECT_EQ(sequenceView->GetTrackGroup(MK::kMediaType_Video)->GetTrackCount(), 1u);

    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_EQ(trackView->GetName(), u"Video 1");
    EXPECT_EQ(
        kelcore::classref::QueryInterfaceRef<MK::IClipTrackItem>(itemView)->GetChildClip()->GetName(), u"Beach.mov");
    EXPECT_EQ(sequenceView->GetTrackGroup(MK::kMediaType_Video)->GetTrackAt(0)->GetIndex(), 0u);
}

TEST_F(HostModelTest, AClosedProjectLeavesEveryViewEmpty)
{
    MK::ITrackRef const trackView = host::views::ViewOfTrack(FirstVideoTrack());
    HostModel::Instance().Close();
    EXPECT_EQ(trackView->GetName(), u"");
    EXPECT_FALSE(HostModel::Instance().Edit([](ProjectState&) { return true; }));
}

}  // namespace
