// The video and audio clips made from one clip at one time are linked: edits follow the link,
// the timeline's unlink command breaks it and the project file keeps it. An instant movie's clips
// break apart into clips of their own.
#include <string>

#include "TimelineProjectFixture.h"
#include "app/TimelinePanel.h"
#include "base/EventLoop.h"
#include "lt/AutomationMessages.h"
#include "model/ProjectFile.h"

namespace objectmodeltest {
namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::MediaKind;
using host::model::TrackItem;

class ItemLinksTest : public TimelineProjectTest {
protected:
    // The item of the first track of the media that starts at the second.
    static TrackItem const& ItemFrom(MediaKind media, std::int64_t second)
    {
        for (EntryId id : State().tracks.at(Edited().TracksOf(media).at(0)).items)
            if (State().items.at(id).start == second * kSecond)
                return State().items.at(id);
        throw std::out_of_range("no item starts there");
    }
    // A.mov at 4 s, as a script adds it: the new video clip is `added`.
    void AddLinkedPair()
    {
        ASSERT_EQ(Eval("var v1 = s.getVideoTrackAt(0); v1.addClip(kod.project.getItemAt(0), 4) && "
                       "(s.refreshAllTracks(), v1 = s.getVideoTrackAt(0), added = v1.getItemAt(2)).start.secs"),
            "4");
        ASSERT_EQ(ItemFrom(MediaKind::kVideo, 4).link, ItemFrom(MediaKind::kAudio, 4).id);
        ASSERT_EQ(ItemFrom(MediaKind::kAudio, 4).link, ItemFrom(MediaKind::kVideo, 4).id);
    }
};

TEST_F(ItemLinksTest, AnEditOfALinkedClipAppliesToItsPartnerUntilTheLinkIsBroken)
{
    AddLinkedPair();
    std::int64_t const end = ItemFrom(MediaKind::kAudio, 4).end;
    ASSERT_EQ(Eval("[added.select(), added.trim(false, -1)].join()"), "true,true");
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 4).end, end - kSecond);
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 4).end, end - kSecond);  // trimmed with it
    EXPECT_EQ(Eval("added.moveInTrack(1)"), "true");
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 5).link, ItemFrom(MediaKind::kVideo, 5).id);
    ASSERT_EQ(Eval("added.setSpeed(0.5, 0, false, false)"), "true");
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 5).speed, 0.5);
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 5).end, ItemFrom(MediaKind::kVideo, 5).end);
    ASSERT_TRUE(HostModel::Instance().Undo());

    EXPECT_EQ(Eval("added.unlinkVideoAudio()"), "true");
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 5).link, host::model::kNoEntry);
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 5).link, host::model::kNoEntry);
    EXPECT_EQ(HostModel::Instance().History().back(), "Unlink Audio and Video");
    EXPECT_EQ(Eval("added.unlinkVideoAudio()"), "false");  // nothing left to unlink
    ASSERT_EQ(Eval("added.trim(false, -1)"), "true");
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 5).end, end - kSecond);
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 5).end, end);  // on its own now

    ASSERT_TRUE(HostModel::Instance().Undo());
    ASSERT_TRUE(HostModel::Instance().Undo());  // the unlink
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 5).link, ItemFrom(MediaKind::kAudio, 5).id);
}

// A cut through a linked pair leaves linked halves; deleting a linked clip takes its partner;
// a partner that stays behind (its clip lifted alone) is unlinked.
TEST_F(ItemLinksTest, CutsKeepLinksPairwiseAndALinkedClipGoesWithItsPartner)
{
    AddLinkedPair();
    ASSERT_EQ(Eval("s.setCTI(5); s.razor()"), "true");
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 4).link, ItemFrom(MediaKind::kAudio, 4).id);
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 5).link, ItemFrom(MediaKind::kAudio, 5).id);
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 5).link, ItemFrom(MediaKind::kVideo, 5).id);

    std::size_t const audioItems = State().tracks.at(Edited().audioTracks.at(0)).items.size();
    ASSERT_EQ(Eval("s.refreshAllTracks(); s.getVideoTrackAt(0).getItemAt(3).remove()"), "true");
    EXPECT_EQ(State().tracks.at(Edited().audioTracks.at(0)).items.size(), audioItems - 1);
    EXPECT_THROW(ItemFrom(MediaKind::kAudio, 5), std::out_of_range);

    ASSERT_EQ(Eval("s.deselectAll(); s.getVideoTrackAt(0).getItemAt(2).select() && s.clear()"), "true");
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 4).link, host::model::kNoEntry);
}

TEST_F(ItemLinksTest, LinksAreSavedAndReadBack)
{
    AddLinkedPair();
    std::string const saved = host::model::ProjectFile::Format(State(), HostModel::Instance());
    EXPECT_NE(saved.find(R"("videoTrack": 0,)"), std::string::npos);
    host::SimulatedHost::OpenProjectText(saved);
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 4).link, ItemFrom(MediaKind::kAudio, 4).id);
    EXPECT_EQ(ItemFrom(MediaKind::kAudio, 4).link, ItemFrom(MediaKind::kVideo, 4).id);
    EXPECT_EQ(ItemFrom(MediaKind::kVideo, 0).link, host::model::kNoEntry);
    EXPECT_EQ(host::model::ProjectFile::Format(State(), HostModel::Instance()), saved);
}

constexpr char kInstantMovie[] = R"({"format": "vn-project", "version": 1, "name": "Movie",
 "clips": [{"key": "a", "name": "A.mov", "media": [{"path": "/media/A.mov"}]}],
 "sequences": [{"name": "Movie", "videoTracks": [{"name": "V1", "items": [
   {"kind": "clip", "clip": "a", "start": 0, "end": 254016000000, "autoEditMovie": true},
   {"kind": "clip", "clip": "a", "start": 254016000000, "end": 508032000000, "autoEditMovie": true}]}],
  "audioTracks": [{"name": "A1", "items": [
   {"kind": "clip", "clip": "a", "start": 0, "end": 508032000000, "autoEditMovie": true}]}]}]})";

// The timeline is open, so the break-apart command reaches it; it acts on the movie of the
// selected clip, and the refreshed items are clips of their own.
TEST_F(ItemLinksTest, AnInstantMovieFromAProjectFileBreaksApart)
{
    host::SimulatedHost::OpenProjectText(kInstantMovie);
    Broadcast(LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject());
    ASSERT_EQ(Eval("var s = kod.project.sequence, m = s.getVideoTrackAt(0).getItemAt(1); typeof m.movieBreakApart"),
        "function");
    EXPECT_EQ(Eval("m.movieBreakApart()"), "false");  // no clip of the movie selected
    ASSERT_EQ(Eval("m.select() && m.movieBreakApart()"), "true");
    for (auto const& [id, item] : State().items)
        EXPECT_FALSE(item.autoEditMovie) << id;
    EXPECT_EQ(HostModel::Instance().History().back(), "Break Apart Instant Movie");
    host::EventLoop::Instance().RunPending();  // the refresh the member asked for
    EXPECT_EQ(Eval("typeof s.getVideoTrackAt(0).getItemAt(0).movieBreakApart"), "undefined");
    EXPECT_EQ(host::model::ProjectFile::Format(State(), HostModel::Instance()).find("autoEditMovie"), std::string::npos);

    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_TRUE(State().items.begin()->second.autoEditMovie);
    host::TimelinePanel::Close();
    EXPECT_EQ(Eval("s.refreshAllTracks(); m = s.getVideoTrackAt(0).getItemAt(1); m.select() && m.movieBreakApart()"),
        "false");  // no timeline to take the command
    host::TimelinePanel::Open();
}

}  // namespace
}  // namespace objectmodeltest
