// Every command and message the object model's members send reaches a simulated host that either
// does something with it or refuses it: none is accepted and dropped.
#include <algorithm>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "base/Reactions.h"
#include "glyphsmith/MonitorMessages.h"
#include "lt/AutomationMessages.h"
#include "lt/MonitorMessages.h"
#include "lt/ObjectTracking.h"
#include "lt/TitlerMessages.h"
#include "lt/VideoStoryMessages.h"
#include "mk/IDVDLayoutTree.h"
#include "qpv/Stations.h"
#include "tvn/Command.h"
#include "tvn/Commander.h"
#include "tvn/EditCommands.h"

namespace objectmodeltest {
namespace {

using host::Reactions;

// One row of the walk over the commands. The member is a label for failure messages and is never
// called; the test posts the id itself.
struct PostedCommand {
    char const* member;  // one member that posts it
    std::int32_t id;
};

// The commands of the members' rows, by the first member that posts each.
PostedCommand const kPostedCommands[] = {
    {"sequence.selectAll", TVN::kCommand_SelectAll},
    {"sequence.deselectAll", TVN::kCommand_DeselectAll},
    {"sequence.cut", TVN::kCommand_Cut},
    {"sequence.copy", TVN::kCommand_Copy},
    {"sequence.paste", TVN::kCommand_Paste},
    {"sequence.clear", TVN::kCommand_Clear},
    {"sequence.razor", TVN::kCommand_Razor},
    {"sequence.renderPreview", TVN::kCommand_RenderPreview},
    {"sequence.deletePreviews", TVN::kCommand_DeletePreviews},
    {"sequence.exportToDevices: share workspace", 13231},
    {"sequence.exportToComputer: computer view", 2000},
    {"sequence.exportToDevices: devices view", 2001},
    {"sequence.exportToOnline: online view", 2002},
    {"sequence.exportToOnline: sub-destination", 3001},
    {"sequence.exportToDevices: done", 10000},
    {"sequence.exportToOnline: upload", 1001},
    {"sequence.exportToOnline: upload done", 16000},
    {"sequence.exportToOnline: upload closed", 16002},
    {"sequence.exportToOnline: online closed", 1000},
    {"sequence.generateDVDMarkers", TVN::FourCharCode("AGDM")},
    {"sequence.addDVDMarker", TVN::FourCharCode("StDM")},
    {"sequence.removeDVDTemplate", 3},
    {"sequence.instantMovie", 13208},
    {"sequence.applyTheme: dialog", 1006},
    {"sequence.applyTheme", 1002},
    {"trackItem.unlinkVideoAudio", 17007},
    {"trackItem.movieBreakApart", 17009},
    {"trackItem.deleteObject", 6833},
    {"trackItem.showAllObjects", 6834},
    {"project.switchToSceneMode", 5506},
    {"project.switchToTrackMode", 5507},
    {"project.switchToTitlesPanel", TVN::FourCharCode("WnTm")},
    {"project.switchToClipArtPanel", TVN::FourCharCode("SCac")},
    {"project.switchToCatalogueView", 12212},
    {"project.switchToProjectView", 13200},
    {"project.switchToQuickMode", 1906},
    {"project.switchToExpertMode", 1907},
    {"project.switchToVideoStoryMode", TVN::FourCharCode("VsTy")},
    {"project.playMovie", TVN::FourCharCode("Play")},
    {"project.pauseMovie", 6500},
    {"project.stepForward", TVN::FourCharCode("StpF")},
    {"project.stepBackward", TVN::FourCharCode("StpB")},
    {"project.switchToFullScreen", TVN::FourCharCode("FsCm")},
    {"project.toggleSmartTrim", TVN::FourCharCode("TSTr")},
    {"project.applySmartMix", TVN::FourCharCode("AAdk")},
    {"project.openSmartMixer", TVN::FourCharCode("SMOp")},
    {"project.addDefaultTitle", TVN::FourCharCode("AdTx")},
    {"project.addDefaultRollTitle", TVN::FourCharCode("NTSc")},
    {"project.addDefaultCrawlTitle", TVN::FourCharCode("NTCr")},
    {"project.getDVDTemplates", 1909},
    {"project.closeTitler", 18421},
    {"project.startAutoObjectTracking: prepare", 17008},
    {"project.startAutoObjectTracking", 13232},
    {"project.addTrackingObject", 6837},
    {"project.startManualObjectTracking", 6838},
    {"project.attachTitleTemplateToObject", 6832},
    {"app.setPlaybackQuality: automatic", 6173},
    {"app.setPlaybackQuality: highest", 6171},
    {"app.quit", TVN::FourCharCode("quit")},
    {"goalScreen.closeGoalScreen", 1916},
    {"videoStory.gotoNextStep", TVN::FourCharCode("VsNx")},
    {"videoStory.switchToListView", TVN::FourCharCode("SlIv")},
    {"videoStory.switchToBlockView", TVN::FourCharCode("StNV")},
    {"videoStory.showStoryAssetView", TVN::FourCharCode("StAs")},
    {"videoStory.addChapter", TVN::FourCharCode("AdSc")},
    {"videoStory.exitVideoStory", TVN::FourCharCode("ExCr")},
    {"videoStory.publishToTimeline", TVN::FourCharCode("SvTl")},
    {"videoStory.newStory", TVN::FourCharCode("NwCr")},
};

// The stations the members broadcast or post host messages on, and whether the host is to hear
// them. The titler's property notice only asks the monitor to redraw; the title was stored
// before it is sent, so a host without a monitor view drops nothing by not hearing it.
struct MessageStation {
    char const* station;
    // Checked in both directions: a row with false fails as soon as the host starts to listen on
    // that station.
    bool hostListens;
};

MessageStation const kMessageStations[] = {
    {QPV::kStation_Workspace, true},
    {LT::kStation_SequenceActivation, true},
    {LT::kStation_ObjectTrackingActivation, true},
    {LT::kStation_ReferenceProgramMonitorActivation, true},
    {LT::kStation_TitleActivation, true},
    {LT::kStation_VideoStory, true},
    {LT::kStation_TestAutomation, true},
    {MK::kDVDLayoutStation, true},
    {Glyphsmith::kStation_GSMonitorStation, false},
};

// Adds nothing to the root fixture; it just gives these tests a suite name of their own.
class HostReactionsTest : public RootTest {};

TEST_F(HostReactionsTest, ACommandNobodyHandlesIsRefused)
{
    TVN::Commander commander("walk");
    // The tests below need an id without a handler, and this makes sure that it is one before
    // posting it.
    EXPECT_FALSE(Reactions::Instance().HandlesCommand(0x7fff1234));
    EXPECT_FALSE(commander.PostCommand(0x7fff1234));
    bool ran = false;
    // The value an attempt returns becomes the answer of PostCommand, which lets a handler say
    // that it found nothing to do.
    Reactions::Instance().OnCommandAttempt(0x7fff1234, [&ran] {
        ran = true;
        return false;
    });
    EXPECT_FALSE(commander.PostCommand(0x7fff1234));  // an attempt that did nothing
    // Tells this refusal from the first one: here a handler ran and declined, there none existed.
    EXPECT_TRUE(ran);
    Reactions::Instance().OnCommandAttempt(0x7fff1234, [] { return true; });
    // Same id and same commander, so it's the attempt's answer alone that turns the refusal into
    // acceptance.
    EXPECT_TRUE(commander.PostCommand(0x7fff1234));
}

TEST_F(HostReactionsTest, EveryPostedCommandHasAnEffectOrIsRefused)
{
    // Taken once, before anything is posted. The list must be empty; if it isn't, the loop below
    // names the member that depends on the dropped command.
    std::vector<std::int32_t> const dropped = Reactions::Instance().CommandsAcceptedWithoutEffect();
    EXPECT_EQ(dropped, std::vector<std::int32_t>());
    TVN::Commander commander("walk");
    for (PostedCommand const& posted : kPostedCommands) {
        bool const handled = Reactions::Instance().HandlesCommand(posted.id);
        // The commands really run, one after another on the same host, so whether a handled one is
        // accepted may depend on those before it. That is why acceptance isn't asserted for them.
        bool const accepted = commander.PostCommand(posted.id);
        // Without a handler the post has to be refused. With one, either answer will do as long as
        // the command isn't among those accepted without effect.
        if (!handled)
            EXPECT_FALSE(accepted) << posted.member;
        else
            EXPECT_EQ(std::count(dropped.begin(), dropped.end(), posted.id), 0) << posted.member;
    }
    // The table has only 3001 from this group, so the ten ids 3000 to 3009 are checked here for a
    // handler, without being posted.
    for (std::int32_t slot = 3000; slot < 3010; ++slot)
        EXPECT_TRUE(Reactions::Instance().HandlesCommand(slot)) << slot;
}

TEST_F(HostReactionsTest, EveryStationTheMembersSendOnIsHeardByTheHost)
{
    // Compares having a listener with the expected flag, so a missing listener and an unexpected
    // one both fail. The number of listeners doesn't matter.
    for (MessageStation const& station : kMessageStations)
        EXPECT_EQ(kelcore::messaging::ListenerCount(station.station) > 0, station.hostListens) << station.station;
}

// The first clip into an empty sequence whose video differs from the sequence's: the host changes
// the settings, the add waits for it on the host clock and asks for the refresh.
TEST_F(HostReactionsTest, AddingAClipOfOtherSettingsToAnEmptySequenceOverwritesTheSequencesSettings)
{
    host::model::HostModel& model = host::model::HostModel::Instance();
    // Empties the tracks but keeps them, because the script below still needs video track 0 to add
    // to.
    model.Adjust([](host::model::ProjectState& state) {
        host::model::Sequence& sequence = state.sequences.at(state.project.activeSequence);
        for (host::model::EntryId track : sequence.videoTracks)
            state.tracks.at(track).items.clear();
        // Audio has to go as well, since the sequence counts as empty only without any clips.
        for (host::model::EntryId track : sequence.audioTracks)
            state.tracks.at(track).items.clear();
        // Differs from the 1920 x 1080 expected after the add, so the check below can't pass on
        // settings that were there already.
        sequence.settings.frameWidth = 720;
        sequence.settings.frameHeight = 480;
    });
    // Read before the add, so that the difference below includes the time the add waits.
    std::uint32_t const before = host::HostClock::Instance().TickCount();
    EXPECT_EQ(Eval("kod.project.sequence.getVideoTrackAt(0).addClip(kod.project.getBinAt(0).getItemAt(0), 0)"), "true");
    EXPECT_EQ(Count("LT::OverwriteSequenceWithNewSettings"), 1u);
    // Fetched after the add, so the checks read the project as the host left it.
    host::model::Sequence const& sequence
        = model.Project()->sequences.at(model.Project()->project.activeSequence);
    EXPECT_EQ(sequence.settings.frameWidth, 1920u);
    EXPECT_EQ(sequence.settings.frameHeight, 1080u);
    // The add returned only after at least 300 ms on the host's clock. The tick counts are
    // unsigned, so the difference stays right even if the counter wraps in between.
    EXPECT_GE(host::HostClock::Instance().TickCount() - before, host::HostClock::TicksForMilliseconds(300));
    // A second clip into the sequence that now has one changes nothing more.
    EXPECT_EQ(Eval("kod.project.sequence.getVideoTrackAt(0).addClip(kod.project.getBinAt(0).getItemAt(1), 10)"),
        "true");
    // Still the one overwrite from the first clip: once the sequence has a clip, its settings are
    // left alone.
    EXPECT_EQ(Count("LT::OverwriteSequenceWithNewSettings"), 1u);
}

}  // namespace
}  // namespace objectmodeltest
