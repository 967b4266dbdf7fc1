/*
 * Runs small scripts against track objects bound to a simulated host's project and checks what the
 * script reads back as well as what the host's model and log hold afterwards. The fixture
 * publishes the tracks v1, a1 and a2 to scripts; Eval runs the script text and gives its result as
 * text. Script variables last from one Eval to the next within a test, which lets a test hold on
 * to an object across a change. Where a test proves that the host was not asked, it counts entries
 * in the host log, mostly after clearing it.
 */
#include <limits>
#include <string>
#include <vector>

#include "DOM/component/AudioEffectObject.h"
#include "DOM/component/VideoEffectObject.h"
#include "DOM/project/IndexOutOfBoundsException.h"
#include "TimelineFixture.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "nr/IFilterModule.h"
#include "nr/MediaFactories.h"
#include "nr/ModuleViews.h"

namespace objectmodeltest {
namespace {

using host::model::MediaKind;

// The module the host offers under that name, as the media layer hands it out.
NR::IFilterModuleRef ModuleNamed(char16_t const* name)
{
    // The search ends in an empty reference when no module has the name, so a misspelt name is not
    // reported here but shows up in the expectations of the test that uses it.
    for (host::model::EffectModule const& module : HostModel::Instance().Modules().modules)
        if (module.name == name)
            return kelcore::classref::QueryInterfaceRef<NR::IFilterModule>(host::views::ViewOfModule(module.id));
    return {};
}

// Makes an effect object for a script to pass to addAudioEffect. A null name leaves the filter
// unset, which gives the effect with nothing to add that the failure cases need.
boost::intrusive_ptr<KVR::DOM::AudioEffectObject> AudioEffect(char16_t const* name)
{
    boost::intrusive_ptr<KVR::DOM::AudioEffectObject> effect(new KVR::DOM::AudioEffectObject);
    if (name)
        effect->SetFilter(ModuleNamed(name));
    return effect;
}

class TrackObjectTest : public TimelineTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the project, because the tracks are looked up in the
        // open project by kind and by their index within that kind.
        TimelineTest::SetUp();
        Open("items.json");
        video = PublishTrack("v1", MediaKind::kVideo, 0);
        audio = PublishTrack("a1", MediaKind::kAudio, 0);
        // The second audio track is used through scripts alone, so no pointer to it is kept.
        PublishTrack("a2", MediaKind::kAudio, 1);
    }

    boost::intrusive_ptr<KVR::DOM::TrackObject> video;
    boost::intrusive_ptr<KVR::DOM::TrackObject> audio;
};

TEST_F(TrackObjectTest, VideoTracksHaveTheTwelveCommonMembersAndNoComponents)
{
    std::vector<std::string> const common = {"name", "index", "type", "getItemAt", "getInstantMovieTrackItem",
        "numItems", "setName", "addClip", "addAudioEffect", "getComponentAt", "numComponents", "refreshItems"};
    // The vectors compare element by element, so this fixes the order of the members as well as
    // their names. An audio track has its two extra members after the twelve common ones.
    EXPECT_EQ(MembersInIdOrder(*video), common);
    std::vector<std::string> withMix = common;
    withMix.insert(withMix.end(), {"smartMixPreference", "setSmartMixPreference"});
    EXPECT_EQ(MembersInIdOrder(*audio), withMix);

    EXPECT_EQ(
        Eval("[v1.name, v1.type, v1.index, a2.name, a2.type, a2.index].join()"), "Video 1,Video,0,Audio 2,Audio,1");
    EXPECT_EQ(Eval("[v1.numComponents, typeof v1.smartMixPreference].join()"), "0,undefined");
    EXPECT_EQ(Eval("v1.getComponentAt(0)"), kBadArguments);
    // The member is there on a video track, but such a track has no mixer to take the effect.
    Publish("reverb", AudioEffect(u"Reverb"));
    // Cleared after publishing, so that an entry found below can come from the script call alone.
    host::HostLog::Instance().Clear();
    // The array is evaluated from left to right: the 0 is the component count after the refused
    // add.
    EXPECT_EQ(Eval("[v1.addAudioEffect(reverb), v1.numComponents].join()"), "false,0");
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("LT::AudioMixerActions::SelectTrackAudioFilter").empty());
}

TEST_F(TrackObjectTest, ItemsByIndexUpToTheLast)
{
    EXPECT_EQ(Eval("v1.numItems"), "14");
    // With 14 items the last valid index is 13, and 14 is the first one refused.
    EXPECT_EQ(Eval("v1.getItemAt(13).type"), "Clip");
    EXPECT_EQ(Eval("v1.getItemAt(14)"), kBadArguments);
    // The same index from C++ throws, while the script above gets the bad-arguments error.
    try {
        video->GetTrackItemAt(14);
        ADD_FAILURE() << "no exception";
    } catch (IndexOutOfBoundsException const& error) {
        EXPECT_STREQ(error.what(), "Index Out of Bounds");
    }
}

TEST_F(TrackObjectTest, TheInstantMovieItemIsTheFirstOfTheTrackOrAnObjectWithoutMembers)
{
    EXPECT_EQ(Eval("v1.getInstantMovieTrackItem().start.ticks"), "762048000000");  // the first of three
    // The result is an object even when the track has no such item, so a script cannot test it
    // against null and has to look for a member such as type.
    EXPECT_EQ(Eval("var none = a1.getInstantMovieTrackItem(); [none === null, typeof none, typeof none.type].join()"),
        "false,object,undefined");
}

TEST_F(TrackObjectTest, ARefreshMakesNewItemObjectsAndTheOldOnesStopWorking)
{
    EXPECT_EQ(Eval("var old = a1.getItemAt(0); old.type"), "Clip");
    // Changes the host's model directly, without going through the track object, which still has
    // its old item list until refreshItems runs.
    HostModel::Instance().Edit([](host::model::ProjectState& state) {
        for (auto& [id, track] : state.tracks)
            if (track.name == u"Audio 1")
                track.items.clear();
        return true;
    });
    EXPECT_EQ(Eval("a1.numItems"), "1");  // nothing follows the host by itself
    EXPECT_EQ(Eval("a1.refreshItems()"), "true");
    EXPECT_EQ(Eval("a1.numItems"), "0");
    // The script still holds the item object from before the refresh, but that object now answers
    // with an error and no longer with its last type.
    EXPECT_EQ(Eval("old.type"), kInvalidObject);
}

TEST_F(TrackObjectTest, SmartMixPreferenceReadsTheStoredCriteria)
{
    struct Case {
        unsigned stored;
        char const* text;
    };
    // Each round writes a number through the script and checks it twice: as the name the script
    // reads back and as the number in the host's model. The second check shows that the setter
    // changed the host and not just the object.
    for (Case const& c : {Case {0, "Unknown"}, Case {1, "Foreground"}, Case {2, "Background"}, Case {3, "Disabled"}}) {
        EXPECT_EQ(Eval("a1.setSmartMixPreference(" + std::to_string(c.stored) + ")"), "true");
        EXPECT_EQ(Eval("a1.smartMixPreference"), c.text);
        EXPECT_EQ(Track(MediaKind::kAudio, 0).autoDuckCriteria, static_cast<std::int32_t>(c.stored));
    }
    // A stored value without a name reads as an empty text. It has to come from the project file,
    // since the setter refuses 4.
    EXPECT_EQ(Eval("a2.smartMixPreference"), "");  // the file stores 4
}

TEST_F(TrackObjectTest, ASmartMixPreferenceAboveThreeIsRefusedWithoutAskingTheHost)
{
    host::HostLog::Instance().Clear();
    EXPECT_EQ(Eval("a1.setSmartMixPreference(4)"), "false");
    // The largest 32-bit unsigned value would be -1 if taken as signed and would then pass a plain
    // "not above 3" test.
    EXPECT_EQ(Eval("a1.setSmartMixPreference(4294967295)"), "false");
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("LT::SetClipTrackAutoDuckCriteria").empty());
    // Still the value from the project file, as neither refused call changed it.
    EXPECT_EQ(Eval("a1.smartMixPreference"), "Background");
}

TEST_F(TrackObjectTest, RenamingTakesNamesTheHostAccepts)
{
    EXPECT_EQ(Eval("v1.setName('Pictures')"), "true");
    EXPECT_EQ(Eval("v1.name"), "Pictures");
    EXPECT_EQ(HostModel::Instance().UndoCount(), 1u);
    // The entries are script literals with their quotes: an empty name, one with a tab and one of
    // 256 characters. The doubled backslash leaves the escape for the script to resolve.
    for (std::string const& name : std::vector<std::string> {"''", "'tab\\there'", "'" + std::string(256, 'x') + "'"})
        EXPECT_EQ(Eval("v1.setName(" + name + ")"), "false") << name;
    EXPECT_EQ(Eval("v1.name"), "Pictures");
    // The log was not cleared in this test, so a size of one means that the three refused names
    // added no entry.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::Track::SetName").size(), 1u);
}

TEST_F(TrackObjectTest, AnUnboundTrackFailsWithoutAskingTheHost)
{
    // A track object on which neither SetTrack nor SetParentSequence was called.
    Publish("unbound", ObjectPtr(new KVR::DOM::TrackObject));
    Publish("reverb", AudioEffect(u"Reverb"));
    host::HostLog::Instance().Clear();
    for (char const* member : {"unbound.name", "unbound.setName('x')", "unbound.index", "unbound.type",
             "unbound.refreshItems()", "unbound.getItemAt(0)", "unbound.getComponentAt(0)"})
        EXPECT_EQ(Eval(member), kBadArguments) << member;
    // These three answer with a neutral value where the members above raise an error.
    EXPECT_EQ(Eval("[unbound.numItems, unbound.numComponents, unbound.addAudioEffect(reverb)].join()"), "0,0,false");
    EXPECT_EQ(Eval("typeof unbound.smartMixPreference"), "undefined");
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

TEST_F(TrackObjectTest, AddingAnAudioEffectPutsAComponentIntoTheMixer)
{
    Publish("reverb", AudioEffect(u"Reverb"));
    // Holds a component object from before the add, to show below that the add makes it invalid.
    EXPECT_EQ(Eval("var before = a1.getComponentAt(0); a1.addAudioEffect(reverb, 1)"), "true");
    EXPECT_EQ(Eval("[a1.numComponents, a1.getComponentAt(1).name].join()"), "3,Reverb");
    EXPECT_EQ(Eval("before.name"), kInvalidObject);
    std::vector<EntryId> const& chain = Track(MediaKind::kAudio, 0).components;
    ASSERT_EQ(chain.size(), 3u);
    // Slot 1 lies between the two components the track had, so the new one is at chain[1] in the
    // model just as it is at index 1 for the script.
    EXPECT_EQ(State().components.at(chain[1]).displayName, u"Reverb");

    // With the third argument true the count stays at 3, where an insertion would make it 4.
    EXPECT_EQ(Eval("a1.addAudioEffect(reverb, 0, true)"), "true");  // replaces the first
    EXPECT_EQ(Eval("[a1.numComponents, a1.getComponentAt(0).name].join()"), "3,Reverb");
}

TEST_F(TrackObjectTest, AddingAnAudioEffectFailsForEachMissingPiece)
{
    boost::intrusive_ptr<KVR::DOM::VideoEffectObject> blur(new KVR::DOM::VideoEffectObject);
    blur->SetFilter(ModuleNamed(u"Gaussian Blur"));
    Publish("blur", blur);
    Publish("nothing", AudioEffect(nullptr));
    Publish("reverb", AudioEffect(u"Reverb"));
    Publish("surround", AudioEffect(u"Surround Panner"));  // works on 5.1 only
    struct Case {
        char const* call;
        bool withoutFactory;
    };
    // The last two slots do not fit a signed 32-bit index: 2147483648 is one above its maximum,
    // and 4294967295 would turn into -1.
    Case const cases[] = {
        {"a1.addAudioEffect(blur)", false},
        {"a1.addAudioEffect(nothing)", false},
        {"v1.addAudioEffect(reverb)", false},
        {"a1.addAudioEffect(reverb)", true},
        {"a1.addAudioEffect(surround)", false},
        {"a1.addAudioEffect(reverb, 2147483648)", false},
        {"a1.addAudioEffect(reverb, 4294967295)", false},
    };
    for (Case const& c : cases) {
        if (c.withoutFactory)
            NR::UnregisterMediaFactories();
        EXPECT_EQ(Eval(c.call), "false") << c.call;
        // Runs after each case, so that the one without factories does not make the later ones
        // fail for the wrong reason.
        NR::RegisterMediaFactories();
    }
    EXPECT_EQ(Eval("a1.addAudioEffect(reverb, 5)"), "true");  // the host refuses the slot; the call does not see it
    EXPECT_EQ(Eval("a1.numComponents"), "2");
    // The one entry belongs to the call with slot 5; none of the seven failing cases got as far as
    // the host's action.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::AudioMixerActions::SelectTrackAudioFilter").size(), 1u);
    EXPECT_EQ(Track(MediaKind::kAudio, 0).components.size(), 2u);
    // An object of the wrong kind gives false, while a missing argument is an error.
    EXPECT_EQ(Eval("a1.addAudioEffect(v1)"), "false");
    EXPECT_EQ(Eval("a1.addAudioEffect()"), kBadArguments);
}

// A track's mixer components know their chain and sequence, so they work as an item's do.
TEST_F(TrackObjectTest, ComponentsOfATrackAreReadSetAndRemovedLikeAnItems)
{
    EXPECT_EQ(Eval("var volume = a1.getComponentAt(0); [volume.name, volume.id, volume.getParamList()].join()"),
        "Volume,1,Level");
    EXPECT_EQ(Eval("[volume.getParamValue('Level'), volume.getParamKeyframes('Level').length].join()"), "0,0");
    // The set runs before the read in the same array, so -6 is the value just written.
    EXPECT_EQ(Eval("[volume.setParamValue('Level', 0, '-6', false), volume.getParamValue('Level')].join()"), "true,-6");
    EXPECT_EQ(Eval("volume.remove()"), "true");
    EXPECT_EQ(Track(MediaKind::kAudio, 0).components.size(), 1u);
}

TEST_F(TrackObjectTest, AClipWithoutAChildClipFailsTheRebuildThatMeetsIt)
{
    // No file holds such a clip (the reader refuses it), so the clip of "Video 2" loses its child
    // clip here.
    host::model::EntryId const second = TrackEntry(MediaKind::kVideo, 1);
    ASSERT_TRUE(HostModel::Instance().Adjust([second](host::model::ProjectState& state) {
        for (host::model::EntryId item : state.tracks.at(second).items)
            state.items.at(item).childClip.reset();
    }));
    EXPECT_THROW(BindTrack(MediaKind::kVideo, 1), kelcore::classref::NullInterfaceException);
    // Binds by hand in two steps to show which one throws: taking the track is accepted, and the
    // items are built when the sequence arrives.
    boost::intrusive_ptr<KVR::DOM::TrackObject> track(new KVR::DOM::TrackObject);
    track->SetTrack(host::views::ViewOfTrack(TrackEntry(MediaKind::kVideo, 1)));
    Publish("v2", track);
    EXPECT_EQ(Eval("v2.refreshItems()"), kBadArguments);  // no sequence yet
    EXPECT_THROW(track->SetParentSequence(host::views::ViewOfSequence(FirstSequence().id)),
        kelcore::classref::NullInterfaceException);
    EXPECT_EQ(Eval("v2.refreshItems()"), kBadArguments);
    // The name stays readable after the failed rebuild, as it does not depend on the items.
    EXPECT_EQ(Eval("v2.name"), "Video 2");
}

}  // namespace
}  // namespace objectmodeltest
