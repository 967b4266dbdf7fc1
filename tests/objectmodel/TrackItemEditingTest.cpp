// Scripts that edit track items of kod.project's sequence, checked on the host's model.
#include <string>
#include <vector>

#include "DOM/component/VideoTransitionObject.h"
#include "SecondsText.h"
#include "RootFixture.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Station.h"
#include "lt/OverwriteMessages.h"
#include "model/TrackLayout.h"
#include "nr/IVideoTransitionModule.h"
#include "nr/ModuleViews.h"
#include "kelcore/messaging/UIThreadQueue.h"
#include "ScriptEnv.h"
#include "ScriptEngine.h"

namespace objectmodeltest {
namespace {

using host::model::MediaKind;
constexpr std::int64_t kSecond = 254016000000;

// The edits fixture through kod.project: `v1` is its first video track.
class TrackItemEditingTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        host::SimulatedHost::OpenProjectText(FixtureText("edits.json"));
        host::HostLog::Instance().Clear();
        ASSERT_EQ(Eval("var v1 = kod.project.sequence.getVideoTrackAt(0); v1.numItems"), "4");
    }

    static host::model::ProjectState const& State() { return *HostModel::Instance().Project(); }
    static host::model::Sequence const& Sequence() { return State().sequences.at(State().project.sequences.at(0)); }
    // "start-end" in seconds of every item of the track that takes room, then the gaps as "(start-end)".
    static std::string Layout(MediaKind media, std::size_t index)
    {
        std::string text;
        for (EntryId id : State().tracks.at(Sequence().TracksOf(media).at(index)).items) {
            host::model::TrackItem const& item = State().items.at(id);
            std::string const span = SecondsText(item.start) + "-" + SecondsText(item.end);
            text += (text.empty() ? "" : " ") + (host::model::TakesRoom(item) ? span : "(" + span + ")");
        }
        return text;
    }
    static host::model::TrackItem const& ItemAt(std::size_t index)
    {
        return State().items.at(State().tracks.at(Sequence().videoTracks.at(0)).items.at(index));
    }
};

TEST_F(TrackItemEditingTest, EditsChangeTheTimelineAsATableOfCases)
{
    struct Case {
        char const* script;  // run on fresh item objects of v1
        char const* layout;  // Video 1 afterwards
        char const* other;   // Video 2 afterwards
    };
    std::string const original = "0-2 2-4 (4-6) 6-8";
    Case const cases[] = {
        {"v1.getItemAt(1).slide(1)", "0-3 3-5 (5-6) 6-8", ""},
        {"v1.getItemAt(1).slide(-3)", original.c_str(), ""},  // the clip before would vanish: refused
        {"v1.getItemAt(0).roll(0.5)", "0-2.5 2.5-4 (4-6) 6-8", ""},
        {"v1.getItemAt(1).roll(1, true)", "0-3 3-4 (4-6) 6-8", ""},
        {"v1.getItemAt(1).roll(-1, true)", original.c_str(), ""},  // media before its start: refused
        {"v1.getItemAt(1).select(); v1.getItemAt(1).trim(false, 1.5)", "0-2 2-5.5 (5.5-6) 6-8", ""},
        {"v1.getItemAt(3).select(); v1.getItemAt(3).trim(true, 1)", "0-2 2-4 (4-7) 7-8", ""},
        {"v1.getItemAt(1).select(); v1.getItemAt(1).trim(false, 3)", original.c_str(), ""},  // over the next
        {"v1.getItemAt(3).select(); v1.getItemAt(3).timeStretch(false, 2)", "0-2 2-4 (4-6) 6-10", ""},
        // A start so far before 0 that the clip's length would hold no tick count: refused.
        {"v1.getItemAt(3).select(); v1.getItemAt(3).timeStretch(true, -36310200)", original.c_str(), ""},
        {"v1.getItemAt(3).select(); v1.getItemAt(3).moveInTrack(1)", "0-2 2-4 (4-7) 7-9", ""},
        {"v1.getItemAt(1).select(); v1.getItemAt(1).moveToTrack(1, 0, 1)", "0-2 (2-6) 6-8", "(0-3) 3-5"},
        {"v1.getItemAt(1).select(); v1.getItemAt(1).moveToTrack(5, 0, 0)", original.c_str(), ""},
        {"v1.getItemAt(2).rippleDelete()", "0-2 2-4 4-6", ""},
        {"v1.getItemAt(1).remove()", "0-2 (2-6) 6-8", ""},
    };
    for (Case const& c : cases) {
        ASSERT_EQ(Eval("v1.refreshItems(); v1.numItems"), "4");
        EXPECT_EQ(Eval(c.script), "true") << c.script;
        EXPECT_EQ(Layout(MediaKind::kVideo, 0), c.layout) << c.script;
        EXPECT_EQ(Layout(MediaKind::kVideo, 1), c.other) << c.script;
        // One undo step puts the timeline back; a refused edit made none.
        std::size_t const steps = HostModel::Instance().UndoCount();
        EXPECT_EQ(steps, std::string(c.layout) == original ? 0u : 1u) << c.script;
        HostModel::Instance().Undo();
        EXPECT_EQ(Layout(MediaKind::kVideo, 0), original) << c.script;
        EXPECT_EQ(Layout(MediaKind::kVideo, 1), "") << c.script;
        HostModel::Instance().Adjust([](host::model::ProjectState& state) {
            state.sequences.at(state.project.sequences.at(0)).selection.clear();
        });
    }
}

TEST_F(TrackItemEditingTest, SlipMovesTheMediaAndStaysWithinIt)
{
    EXPECT_EQ(Eval("v1.getItemAt(1).slip(1 / 29.97)"), "true");
    EXPECT_EQ(ItemAt(1).mediaIn, static_cast<std::int64_t>(1 / 29.97 * kSecond));  // truncated
    EXPECT_EQ(Eval("v1.getItemAt(1).slip(-1)"), "true");                           // before the media's start: refused
    EXPECT_EQ(ItemAt(1).mediaIn, static_cast<std::int64_t>(1 / 29.97 * kSecond));
    EXPECT_EQ(Eval("v1.getItemAt(1).slip(1e-12)"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::SequenceActions::SlipItems").back().args.at(2), "0");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-2 2-4 (4-6) 6-8");
}

TEST_F(TrackItemEditingTest, TimesNoTickCountHoldsFailBeforeTheHostIsAsked)
{
    for (char const* call : {"slip(NaN)", "slide(Infinity)", "roll(1e300)", "moveInTrack(-Infinity)",
             "addVideoTransition(null, false, NaN)", "trim(true, Infinity)"})
        EXPECT_EQ(Eval(std::string("v1.getItemAt(0).") + call), kBadArguments) << call;
    EXPECT_EQ(Eval("v1.addClip(kod.project.getItemAt(0), NaN)"), kBadArguments);
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

TEST_F(TrackItemEditingTest, SelectionDrivesTheEditsOfTheTimelineSelection)
{
    EXPECT_EQ(Eval("var first = v1.getItemAt(0); [first.isSelected(), first.trim(false, 1)].join()"), "false,false");
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("LT::SequenceActions::TrimItems").empty());
    EXPECT_EQ(Eval("var last = v1.getItemAt(3); [last.select(), last.isSelected(), first.isSelected()].join()"),
        "true,true,false");
    // first is not selected: the trim goes to what the timeline has selected.
    EXPECT_EQ(Eval("first.trim(false, 1)"), "true");
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-2 2-4 (4-6) 6-9");
    EXPECT_EQ(Eval("[first.select(true), last.isSelected(), first.select(), last.isSelected()].join()"),
        "true,true,true,false");
    EXPECT_EQ(Sequence().selection.size(), 1u);
}

TEST_F(TrackItemEditingTest, RenameEffectsAndSpeedReachTheModel)
{
    EXPECT_EQ(Eval("var clip = v1.getItemAt(0); [clip.setName('Opening'), clip.removeEffects()].join()"), "true,true");
    EXPECT_EQ(ItemAt(0).childClip->name, u"Opening");
    ASSERT_EQ(ItemAt(0).components.size(), 1u);  // the fixed opacity stays
    EXPECT_EQ(State().components.at(ItemAt(0).components[0]).displayName, u"Opacity");
    EXPECT_EQ(HostModel::Instance().UndoCount(), 2u);

    EXPECT_EQ(Eval("clip.setSpeed(2, 0, true, false)"), "false");  // nothing selected
    EXPECT_EQ(Eval("clip.select(); clip.setSpeed(2, 1, true, false)"), "true");
    EXPECT_EQ(ItemAt(0).speed, 2.0);
    EXPECT_TRUE(ItemAt(0).reversed);
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-1 (1-2) 2-4 (4-6) 6-8");
    EXPECT_EQ(Eval("clip.setSpeed(0, 0, false, true)"), "true");  // keeps the speed and length proposed
    EXPECT_EQ(ItemAt(0).speed, 2.0);
    EXPECT_FALSE(ItemAt(0).reversed);
    EXPECT_TRUE(ItemAt(0).keepsPitch);

    // Speeds the host's dialog does not take and negative lengths are refused before the host
    // sees them; a length no tick count holds is a bad argument.
    std::size_t const steps = HostModel::Instance().UndoCount();
    host::HostLog::Instance().Clear();
    for (char const* call : {"clip.setSpeed(NaN, 0, true, false)", "clip.setSpeed(-1, 0, true, false)",
             "clip.setSpeed(1e30, 0, true, false)", "clip.setSpeed(Infinity, 1, true, false)",
             "clip.setSpeed(1e-30, 1, true, false)", "clip.setSpeed(1, -1, true, false)"})
        EXPECT_EQ(Eval(call), "false") << call;
    EXPECT_EQ(Eval("clip.setSpeed(1, NaN, true, false)"), kBadArguments);
    EXPECT_TRUE(host::HostLog::Instance().EntriesOf("LT::DoClipSpeed").empty());
    EXPECT_EQ(HostModel::Instance().UndoCount(), steps);
    EXPECT_EQ(ItemAt(0).speed, 2.0);
}

TEST_F(TrackItemEditingTest, TransitionsGoAtAnEdgeWithTheDefaults)
{
    host::model::EntryId dissolve = host::model::kNoEntry;
    for (host::model::EffectModule const& module : HostModel::Instance().Modules().modules)
        if (module.name == u"Cross Dissolve")
            dissolve = module.id;
    EXPECT_EQ(Eval("v1.getItemAt(0).addVideoTransition(v1)"), "false");  // not a transition
    KVR::Engine::ScriptEnv::Get().GetScriptEngine()->RegisterScriptObject(u"dissolve", [&] {
        boost::intrusive_ptr<KVR::DOM::VideoTransitionObject> object(new KVR::DOM::VideoTransitionObject);
        object->SetTransition(
            kelcore::classref::QueryInterfaceRef<NR::IVideoTransitionModule>(host::views::ViewOfModule(dissolve)));
        return object;
    }());
    EXPECT_EQ(Eval("v1.getItemAt(0).addVideoTransition(dissolve)"), "true");
    auto const entries = host::HostLog::Instance().EntriesOf("LT::SequenceActions::ApplyTransition");
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].args.size(), 7u)
        << entries[0].ToString();  // another class is refused before the host is asked
    EXPECT_EQ(std::vector<std::string>(entries[0].args.begin() + 2, entries[0].args.end()),
        (std::vector<std::string> {
            "Cross Dissolve", std::to_string(2 * kSecond), std::to_string(2 * kSecond), "0.500000", "010"}));
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-2 (1-3) 2-4 (4-6) 6-8");  // a transition shows as no room
    EXPECT_EQ(ItemAt(1).kind, MK::kTrackItemType_Transition);
    EXPECT_EQ(Eval("v1.getItemAt(0).addVideoTransition(dissolve, true, 1, 0)"), "true");  // at the start
    EXPECT_EQ(Eval("v1.getItemAt(0).addVideoTransition(dissolve, false, 1)"), "false");   // over the first
    HostModel::Instance().Undo();
    HostModel::Instance().Undo();
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-2 2-4 (4-6) 6-8");
}

TEST_F(TrackItemEditingTest, AddClipWaitsForTheOverwriteThatEndsInTheThirdSlice)
{
    host::Reactions::Command overwrite;
    overwrite.effect = [] {
        kelcore::messaging::BroadcastMessage(LT::kStation_SequenceOverwrite, LT::OverwriteSequenceWithNewSettings());
        host::EventLoop::Instance().PostAfter(4500, [] {
            kelcore::messaging::BroadcastMessage(
                LT::kStation_SequenceOverwrite, LT::DoneOverwriteSequenceWithNewSettings());
        });
    };
    host::Reactions::Instance().OnAction("LT::SequenceActions::AddItems", overwrite);
    std::uint32_t const before = host::HostClock::Instance().TickCount();
    EXPECT_EQ(Eval("[v1.addClip(kod.project.getItemAt(0), 4), v1.numItems].join()"), "true,5");
    EXPECT_EQ(host::HostClock::Instance().TickCount() - before, 3u * 120u);  // three slices of 2 s
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-2 2-4 4-14 (14-16) 16-18");   // inserted, the rest moved on
    EXPECT_EQ(Layout(MediaKind::kAudio, 0), "(0-4) 4-14");
    EXPECT_EQ(HostModel::Instance().UndoCount(), 1u);
    EXPECT_EQ(kelcore::messaging::UIThreadQueue::Instance().Size(), 1u);  // the project refresh request

    // A track as the item adds nothing and waits one slice; the seen overwrite still asks for a refresh.
    host::Reactions::Instance().OnAction("LT::SequenceActions::AddItems", {});
    std::uint32_t const later = host::HostClock::Instance().TickCount();
    EXPECT_EQ(Eval("v1.addClip(v1)"), "false");
    EXPECT_EQ(host::HostClock::Instance().TickCount() - later, 120u);
    EXPECT_EQ(kelcore::messaging::UIThreadQueue::Instance().Size(), 1u);  // the first went in the wait
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-2 2-4 4-14 (14-16) 16-18");
    HostModel::Instance().Undo();
    EXPECT_EQ(Layout(MediaKind::kVideo, 0), "0-2 2-4 (4-6) 6-8");
    EXPECT_EQ(Layout(MediaKind::kAudio, 0), "");
}

TEST_F(TrackItemEditingTest, AnOverwriteThatNeverEndsStopsTheWaitAtItsBound)
{
    host::Reactions::Command overwrite;
    overwrite.effect = [] {
        kelcore::messaging::BroadcastMessage(LT::kStation_ProjectOverwrite, LT::OverwriteProjectWithNewSettings());
    };
    host::Reactions::Instance().OnAction("LT::SequenceActions::AddItems", overwrite);
    std::uint32_t const before = host::HostClock::Instance().TickCount();
    EXPECT_EQ(
        Eval("var track = kod.project.sequence.getVideoTrackAt(1); track.addClip(kod.project.getItemAt(0))"), "true");
    EXPECT_EQ(host::HostClock::Instance().TickCount() - before, 90u * 120u);
    // No longer listening: a later start message changes nothing, and the next add waits one slice.
    host::Reactions::Instance().OnAction("LT::SequenceActions::AddItems", {});
    kelcore::messaging::BroadcastMessage(LT::kStation_ProjectOverwrite, LT::OverwriteProjectWithNewSettings());
    std::uint32_t const later = host::HostClock::Instance().TickCount();
    EXPECT_EQ(Eval("track.addClip(kod.project.getItemAt(0), 20)"), "true");
    EXPECT_EQ(host::HostClock::Instance().TickCount() - later, 120u);
    EXPECT_EQ(Layout(MediaKind::kVideo, 1), "0-10 (10-20) 20-30");
}

// Each edit is one entry of the undo stack, in the words of the host's Edit menu.
TEST_F(TrackItemEditingTest, TheUndoStackNamesEachEditAsTheEditMenuDoes)
{
    ASSERT_EQ(Eval("var clip = v1.getItemAt(0); [clip.select(), clip.trim(false, -0.5), clip.moveInTrack(0.1), "
                   "clip.slip(0.1), clip.setSpeed(0.5, 0, false, false), clip.removeEffects(), "
                   "kod.project.sequence.setCTI(0.2), kod.project.sequence.razor()].join()"),
        "true,true,true,true,true,true,true,true");
    EXPECT_EQ(Eval("kod.project.undoStack().join('|')"), "Trim|Move|Slip|Time Stretch|Remove Effects|Razor");
}

}  // namespace
}  // namespace objectmodeltest
