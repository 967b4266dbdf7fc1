/*
 * Playback, playback quality, render quality and hardware acceleration are driven through kod's
 * script methods and checked against the host's monitor, its command log and the preference store.
 * Refused preference writes also queue warnings, which a listener counts once a test drains the UI
 * queue. The last test needs neither host nor scripts and checks the typed values that the store
 * is given.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "app/Preferences.h"
#include "app/ProgramMonitor.h"
#include "base/Reactions.h"
#include "kelcore/messaging/UIThreadQueue.h"
#include "lt/Preferences.h"
#include "mk/Backend.h"
#include "mk/SerializeableValue.h"
#include "tvn/Command.h"

namespace objectmodeltest {
namespace {

using host::Preferences;

// Counts the read-only warnings the store posts, once the UI thread has dispatched them.
class WarningCounter : public kelcore::messaging::Listener {
public:
    // Registration lasts exactly as long as the object, so a counter has to exist before the
    // warnings it should count are dispatched.
    WarningCounter() { kelcore::messaging::AddListener(Preferences::kWarningStation, this); }
    ~WarningCounter() override { kelcore::messaging::RemoveListener(Preferences::kWarningStation, this); }
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        // A message of another type on the same station fails the cast and is not counted.
        if (kelcore::messaging::MessageCast<MK::OverrideReadOnlyPropertyWarningMessage>(message))
            ++count;
    }
    // Drains the whole queue before reading the count. The count is never reset, so each call
    // returns the total so far: 1 after the first refused write, 2 after the second.
    int Dispatched()
    {
        while (kelcore::messaging::UIThreadQueue::Instance().DispatchOne()) {}
        return count;
    }
    int count = 0;
};

class PreferencesTest : public RootTest {
protected:
    static std::vector<std::string> Posted()
    {
        // Takes the second logged argument of each posted command, in posting order.
        std::vector<std::string> commands;
        for (auto const& entry : host::HostLog::Instance().EntriesOf("TVN::Commander::PostCommand"))
            commands.push_back(entry.args.at(1));
        return commands;
    }
};

TEST_F(PreferencesTest, PlaybackIsOneToggleAndTheQualityOneOfTwoCommands)
{
    // Start and stop post the same 'Play' command, so three calls go on, off, on, and the monitor
    // is playing although the last call was a stop.
    EXPECT_EQ(Eval("[kod.startPlayback(), kod.startPlayback(), kod.stopPlayback()].join()"), "true,true,true");
    EXPECT_TRUE(host::ProgramMonitor::IsPlaying());  // toggled three times
    // Quality names must match exactly, case included. The two refused names post nothing, which
    // is why the command list below holds one entry for 'Highest' and one for 'Automatic'.
    EXPECT_EQ(Eval("[kod.setPlaybackQuality('Highest'), kod.setPlaybackQuality('automatic'), "
                   "kod.setPlaybackQuality('')].join()"),
        "true,false,false");
    EXPECT_EQ(host::ProgramMonitor::GetQuality(), host::ProgramMonitor::Quality::kHighest);
    EXPECT_EQ(Eval("kod.setPlaybackQuality('Automatic')"), "true");
    EXPECT_EQ(Posted(), (std::vector<std::string> {"'Play'", "'Play'", "'Play'", "6171", "6173"}));

    // With the host set to refuse the command, the script gets false instead of an error.
    host::Reactions::Command refused;
    refused.accept = false;
    host::Reactions::Instance().OnCommand(TVN::FourCharCode("Play"), refused);
    EXPECT_EQ(Eval("kod.startPlayback()"), "false");
}

TEST_F(PreferencesTest, ThePlaybackQualityTellsWhetherTheSequenceHasAPlayer)
{
    EXPECT_EQ(Eval("kod.getPlaybackQuality()"), "Automatic");
    // The setter succeeds, yet the getter still says "Automatic": its answer does not reflect the
    // quality that was set.
    EXPECT_EQ(Eval("kod.setPlaybackQuality('Highest') && kod.getPlaybackQuality()"), "Automatic");
    // A project without an active sequence gives the text "Invalid", while having no project at
    // all is a script error.
    host::model::HostModel::Instance().Adjust(
        [](host::model::ProjectState& state) { state.project.activeSequence = host::model::kNoEntry; });
    EXPECT_EQ(Eval("kod.getPlaybackQuality()"), "Invalid");
    EXPECT_EQ(Eval("kod.closeProject()"), "true");
    EXPECT_EQ(Eval("kod.getPlaybackQuality()"), kBadArguments);
}

// The setters report the store's answer; the getters read back what the store holds.
TEST_F(PreferencesTest, RenderQualityAndAccelerationGoThroughThePreferenceStore)
{
    struct Case {
        char const* script;
        char const* result;
    };
    // The rows run in order against one store, so each getter row depends on the setter rows above
    // it and they can't be reordered freely.
    Case const cases[] = {
        {"kod.getTimelineRenderQuality()", "Draft"},  // never written
        {"kod.getHWAcclEnableFlag()", "false"},
        {"kod.setTimelineRenderQuality('High')", "true"},
        {"kod.getTimelineRenderQuality()", "High"},
        {"kod.setTimelineRenderQuality('medium')", "false"},
        {"kod.getTimelineRenderQuality()", "High"},  // unchanged
        {"kod.setTimelineRenderQuality('high')", "false"},
        {"kod.setTimelineRenderQuality('Draft')", "true"},
        {"kod.getTimelineRenderQuality()", "Draft"},
        {"kod.setHWAcclEnableFlag(true)", "true"},
        {"kod.getHWAcclEnableFlag()", "true"},
        {"kod.setHWAcclEnableFlag(false)", "true"},
        {"kod.getHWAcclEnableFlag()", "false"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(c.script), c.result) << c.script;

    // Writing to the store directly bypasses the setter's check of names, so the getter meets
    // values that no script could have set this way.
    Preferences::Store().Put(LT::kPrefsRenderQuality, MK::SerializeableValue<unsigned int>(2));
    EXPECT_EQ(Eval("kod.getTimelineRenderQuality()"), "Draft");
    Preferences::Store().Put(LT::kPrefsRenderQuality, MK::SerializeableValue<bool>(true));
    EXPECT_EQ(Eval("kod.getTimelineRenderQuality()"), kBadArguments);  // stored as another type
}

TEST_F(PreferencesTest, AReadOnlyStoreRefusesWritesAndWarnsTheUI)
{
    WarningCounter warnings;
    // Both preferences get known values first, so that a refused write shows up as an unchanged
    // "High" below.
    EXPECT_EQ(Eval("kod.setTimelineRenderQuality('High') && kod.setHWAcclEnableFlag(true)"), "true");
    // Only this key is locked, so the acceleration flag still accepts false, and a single warning
    // is expected.
    Preferences::Store().SetReadOnly(LT::kPrefsRenderQuality, true);
    EXPECT_EQ(Eval("[kod.setTimelineRenderQuality('Draft'), kod.getTimelineRenderQuality(), "
                   "kod.setHWAcclEnableFlag(false)].join()"),
        "false,High,true");
    EXPECT_EQ(warnings.Dispatched(), 1);
    Preferences::Store().SetAllReadOnly(true);
    EXPECT_EQ(Eval("[kod.setHWAcclEnableFlag(true), kod.getHWAcclEnableFlag()].join()"), "false,false");
    EXPECT_EQ(warnings.Dispatched(), 2);

    // With no store present the setters answer false, and the render quality reads "Invalid"
    // rather than the "Draft" of a value never written.
    Preferences::SetPresent(false);
    EXPECT_EQ(Eval("[kod.setTimelineRenderQuality('High'), kod.getTimelineRenderQuality(), "
                   "kod.setHWAcclEnableFlag(true), kod.getHWAcclEnableFlag()].join()"),
        "false,Invalid,false,false");
}

TEST(SerializeableValueTest, ValuesFormatCloneAndRefuseAnotherType)
{
    MK::SerializeableValue<unsigned int> largest(std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(largest.ToUTF8String(), "4294967295");
    EXPECT_EQ(MK::SerializeableValue<bool>(false).ToUTF8String(), "false");
    // The clone holds its own value: after the original is set to 7, the copy still formats as
    // 4294967295.
    std::unique_ptr<MK::SerializeableValueBase> const copy(largest.Clone());
    largest.SetValue(7);
    EXPECT_EQ(copy->GetTypeTag(), largest.GetTypeTag());
    EXPECT_EQ(copy->ToUTF8String(), "4294967295");
    EXPECT_EQ(copy->GetVersion(), 1u);
    // Assigning text reports failure through its result. Both "-1" and "4294967296", one past the
    // largest value, are refused and leave the 12 in place.
    EXPECT_TRUE(largest.Assign("12"));
    EXPECT_FALSE(largest.Assign("-1"));
    EXPECT_FALSE(largest.Assign("4294967296"));
    EXPECT_EQ(largest.GetValue(), 12u);
    // Assigning a value object of another type throws instead of returning false, so reaching the
    // line after it is a failure.
    try {
        largest.Assign(MK::SerializeableValue<bool>(true));
        ADD_FAILURE() << "assigned a bool to an unsigned";
    } catch (MK::exSerializeableTypeMismatch const& mismatch) {
        EXPECT_STREQ(mismatch.what(), "SerializeableTypeMismatch");
    }
    // The accented letter is one UTF-16 unit, 00E9, and becomes the two bytes C3 A9 in UTF-8.
    MK::SerializeableValue<kelcore::UTF16String> const text(u"Trim \u00e9");
    EXPECT_EQ(text.GetTypeTag(), 11u);
    EXPECT_EQ(text.ToUTF8String(), "Trim \xc3\xa9");
}

}  // namespace
}  // namespace objectmodeltest
