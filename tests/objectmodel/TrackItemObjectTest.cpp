/*
 * Checks the script objects of a track's items: which members each kind of item registers, in what
 * order, and what their reads return as the model changes. Scripts reach the items through `v1`,
 * while the member lists are taken from the same track's native objects. Members are fixed by the
 * kind an item has when its object is made, but names, types and titles are read from the model
 * each time. Rebuilding the track's items makes the old item objects and their times invalid.
 */
#include <string>
#include <vector>

#include "DOM/timeline/TrackItemObject.h"
#include "TimelineFixture.h"

namespace objectmodeltest {
namespace {

using host::model::MediaKind;
using Names = std::vector<std::string>;

// Positions of the items of "Video 1" in the fixture.
enum Item : unsigned {
    // The scripts below write these positions as plain numbers, such as getItemAt(11) for kTitle,
    // so an item moved in the fixture has to be changed in both places.
    kClipWithComponents = 0,
    kGap = 1,
    kTransition = 2,
    kPlainClip = 3,
    kTitleInMovieForSmartTrim = 4,
    kMovieClip = 5,
    kPreview = 6,
    kFeedback = 7,
    kKind5 = 8,
    kKindMinus1 = 9,
    kBlankTitle = 10,
    kTitle = 11,
    kLaterMovieClip = 12,
    kClipOfOtherMedia = 13
};

// These lists are in order of registration, and the tests compare that order as well as the names.
// A member added in the middle moves the ids of those after it.
Names const kAlways = {"start", "end", "type"};
Names const kClipRows
    = {"name", "mediaType", "addVideoEffect", "addAudioEffect", "addVideoTransition", "addAudioTransition",
        "getComponentAt", "numComponents", "getComponentByName", "slip", "slide", "roll", "moveInTrack", "moveToTrack",
        "setName", "removeEffects", "remove", "setSpeed", "timeStretch", "trim", "unlinkVideoAudio", "select",
        "isSelected", "selectObject", "deleteObject", "showAllObjects", "getObjectData", "doubleClick"};
Names const kSmartTrimRows = {"numSmartTrimSections", "getSmartTrimSectionAt", "selectAllSTSections",
    "trimSelectedSTSections", "doneWithSmartTrim"};
Names const kDumpRows = {"dumpSmartDataToFile", "numMotionTrackObjects", "getObjectFrameMap"};

// Keeps the order of the parts and drops no duplicates, so a member registered twice would not
// match the expected list.
Names Concat(std::initializer_list<Names> parts)
{
    Names all;
    for (Names const& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class TrackItemObjectTest : public TimelineTest {
protected:
    void SetUp() override
    {
        TimelineTest::SetUp();
        Open("items.json");
        video = PublishTrack("v1", MediaKind::kVideo, 0);
    }

    // The cast is unchecked and relies on the track handing out TrackItemObject instances. The
    // reference returned owns nothing.
    KVR::DOM::TrackItemObject& ItemAt(unsigned index)
    {
        return static_cast<KVR::DOM::TrackItemObject&>(*video->GetTrackItemAt(index));
    }

    // The track that scripts know as `v1`; holding it here lets a test look at the same items from
    // both sides.
    boost::intrusive_ptr<KVR::DOM::TrackObject> video;
};

TEST_F(TrackItemObjectTest, MembersAreRegisteredInTheirOrderSoTheIdsCountFromTheFirst)
{
    EXPECT_EQ(MembersInIdOrder(ItemAt(kGap)), Concat({kAlways, {"rippleDelete"}}));
    EXPECT_EQ(MembersInIdOrder(ItemAt(kPlainClip)), Concat({kAlways, kClipRows, kDumpRows}));
    EXPECT_EQ(MembersInIdOrder(ItemAt(kTitleInMovieForSmartTrim)),
        Concat({kAlways, kClipRows, {"movieBreakApart", "title"}, kSmartTrimRows, kDumpRows}));
    EXPECT_EQ(MembersInIdOrder(ItemAt(kTransition)), kAlways);
}

TEST_F(TrackItemObjectTest, TypeTextsAndMemberCountsFollowTheItemsKind)
{
    struct Case {
        unsigned item;
        char const* type;
        std::size_t members;
    };
    // A plain clip has 3 + 28 + 3 = 34 members. A title has one more, `title`, for 35. The title
    // in a movie for smart trim gains movieBreakApart, title and the five smart trim rows, for 41.
    // A gap has the first three and rippleDelete.
    Case const cases[] = {{kClipWithComponents, "Clip", 34}, {kGap, "Empty", 4}, {kTransition, "Transition", 3},
        {kTitleInMovieForSmartTrim, "Title", 41}, {kMovieClip, "InstantMovie", 35}, {kPreview, "Preview", 3},
        {kFeedback, "Feedback", 3}, {kKind5, "INVALID", 3}, {kKindMinus1, "INVALID", 3}, {kBlankTitle, "Title", 35},
        {kTitle, "Title", 35}, {kClipOfOtherMedia, "Clip", 34}};
    for (Case const& c : cases) {
        EXPECT_EQ(Eval("v1.getItemAt(" + std::to_string(c.item) + ").type"), c.type) << c.item;
        EXPECT_EQ(MembersInIdOrder(ItemAt(c.item)).size(), c.members) << c.item;
    }
}

TEST_F(TrackItemObjectTest, ClipsTellTheirNameAndMediaType)
{
    EXPECT_EQ(Eval("v1.getItemAt(0).name"), "A.mov");
    EXPECT_EQ(Eval("v1.getItemAt(0).mediaType"), "Video");
    EXPECT_EQ(Eval("v1.getItemAt(13).mediaType"), "INVALID");
    EXPECT_EQ(Eval("v1.getItemAt(0).name == v1.getItemAt(3).name"), "true");  // two items of one clip
}

// The object reads the name from the model on every read, so it follows a change made behind
// its back, and a clip that lost its child clip or left the model fails the read.
TEST_F(TrackItemObjectTest, ANameReadFollowsTheModelAndFailsOnceTheChildClipIsGone)
{
    // The ids are taken from the model first, so that the changes below hit the very items whose
    // script objects are already held.
    host::model::EntryId const plain = Track(MediaKind::kVideo, 0).items[kPlainClip];
    host::model::EntryId const first = Track(MediaKind::kVideo, 0).items[kClipWithComponents];
    EXPECT_EQ(Eval("var plain = v1.getItemAt(3), first = v1.getItemAt(0); plain.name"), "A.mov");
    // ASSERT_TRUE leaves only this lambda when a change is refused; the reads after it still run.
    auto const adjust = [](auto change) { ASSERT_TRUE(HostModel::Instance().Adjust(change)); };
    adjust([plain](host::model::ProjectState& state) { state.items.at(plain).childClip->name = u"Renamed"; });
    EXPECT_EQ(Eval("plain.name"), "Renamed");
    adjust([plain](host::model::ProjectState& state) { state.items.at(plain).childClip.reset(); });
    EXPECT_EQ(Eval("plain.name"), kBadArguments);
    // Erases the item's entry alone and leaves the track's list of ids untouched, so the script
    // object now stands for an id that finds nothing.
    adjust([first](host::model::ProjectState& state) { state.items.erase(first); });
    EXPECT_EQ(Eval("first.name"), kBadArguments);
}

TEST_F(TrackItemObjectTest, StartAndEndAreTheSameObjectsUntilTheTrackRebuildsItsItems)
{
    EXPECT_EQ(Eval("var item = v1.getItemAt(3); item.start === item.start"), "true");
    // At 254016000000 ticks a second these are 2 s and 3 s. The ticks are exact, but secs comes
    // out one single-precision step above 3, which is 3 + 1/4194304, so times are better compared
    // by ticks.
    EXPECT_EQ(Eval("[item.start.ticks, item.end.ticks, item.end.secs].join()"),
        "508032000000,762048000000,3.000000238418579");
    // The start object is held in a variable of its own, yet the rebuild makes it invalid together
    // with its item. A newly fetched item reads the same ticks again.
    EXPECT_EQ(Eval("var start = item.start; v1.refreshItems(); item.start"), kInvalidObject);
    EXPECT_EQ(Eval("start.ticks"), kInvalidObject);
    EXPECT_EQ(Eval("v1.getItemAt(3).start.ticks"), "508032000000");
}

TEST_F(TrackItemObjectTest, EachTitleReadMakesANewTitleObjectOnTheSameClip)
{
    EXPECT_EQ(Eval("var title = v1.getItemAt(11); title.title === title.title"), "false");
    // getText is read as a property here, without a call.
    EXPECT_EQ(Eval("title.title.getText"), "Hello");
    EXPECT_EQ(Eval("v1.getItemAt(10).title.getText"), "");
    EXPECT_EQ(Eval("typeof v1.getItemAt(3).title"), "undefined");  // a plain clip has none
}

// The object was made while the item was a title, so it keeps its `title` member, which now reads
// null where a plain clip gives undefined. The type is worked out anew and turns into Clip.
TEST_F(TrackItemObjectTest, ATitleThatStoppedBeingATitleReadsNull)
{
    EXPECT_EQ(Eval("var title = v1.getItemAt(11); title.type"), "Title");
    // Clears the mark on the media of every master clip, so it does not matter which of them the
    // title uses.
    HostModel::Instance().Edit([](host::model::ProjectState& state) {
        for (auto& [id, clip] : state.masterClips)
            for (host::model::Media& media : clip.media)
                media.titler = false;
        return true;
    });
    EXPECT_EQ(Eval("title.title === null"), "true");
    EXPECT_EQ(Eval("title.type"), "Clip");
}

TEST_F(TrackItemObjectTest, ComponentsByIndexAndByExactName)
{
    EXPECT_EQ(Eval("var clip = v1.getItemAt(0); clip.numComponents"), "3");
    // Three components take the indexes 0 to 2, so 2 is the last that works and 3 is already a bad
    // argument.
    EXPECT_EQ(Eval("clip.getComponentAt(2).name"), "Opacity");
    EXPECT_EQ(Eval("clip.getComponentAt(3)"), kBadArguments);
    EXPECT_EQ(Eval("clip.getComponentByName('Blur').id"), "7");  // the first of two
    // The name has to match in full: a different case or a trailing space fails just as a name
    // that is not there.
    for (char const* name : {"blur", "Blur ", "Missing"})
        EXPECT_EQ(Eval(std::string("clip.getComponentByName('") + name + "')"), kBadArguments) << name;
    EXPECT_EQ(Eval("v1.getItemAt(3).getComponentByName('Blur')"), kBadArguments);  // no components
    EXPECT_EQ(Eval("clip.getComponentAt()"), kBadArguments);
}

}  // namespace
}  // namespace objectmodeltest
