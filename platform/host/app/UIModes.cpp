/*
 * Keeps the UI's current modes in one process-wide record that the getters read and the command
 * reactions change. Reset puts back the defaults and registers the reactions, so it has to run
 * before the commands have an effect here. The editing commands go through SetEditing, which also
 * switches the application's video-story flag.
 */
#include "app/UIModes.h"

#include <functional>

#include "app/HostContent.h"
#include "base/Reactions.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "tvn/Application.h"
#include "tvn/Command.h"

namespace host {
namespace {

constexpr std::int32_t kSceneModeCommand = 5506;
constexpr std::int32_t kTrackModeCommand = 5507;
constexpr std::int32_t kCatalogueViewCommand = 12212;
constexpr std::int32_t kProjectViewCommand = 13200;
constexpr std::int32_t kQuickModeCommand = 1906;
constexpr std::int32_t kExpertModeCommand = 1907;
constexpr std::int32_t kVideoStoryModeCommand = TVN::FourCharCode("VsTy");
constexpr std::int32_t kExitVideoStoryCommand = TVN::FourCharCode("ExCr");
constexpr std::int32_t kTitlesPanelCommand = TVN::FourCharCode("WnTm");
constexpr std::int32_t kClipArtPanelCommand = TVN::FourCharCode("SCac");

// These initial values are also what Reset restores, as it assigns a newly built record.
struct Modes {
    UIModes::Editing editing = UIModes::Editing::kExpert;
    UIModes::Timeline timeline = UIModes::Timeline::kTrack;
    UIModes::Organizer organizer = UIModes::Organizer::kProject;
    UIModes::EditPanel panel = UIModes::EditPanel::kNone;
};

Modes& TheModes()
{
    static auto* modes = new Modes;
    return *modes;
}

// Changes the mode and the application's flag together; a direct write to the mode would leave the
// flag at its old value.
void SetEditing(UIModes::Editing editing)
{
    TheModes().editing = editing;
    TVN::Application::Instance().SetVideoStoryEnabled(editing == UIModes::Editing::kVideoStory);
}


}  // namespace

UIModes::Editing UIModes::GetEditing()
{
    return TheModes().editing;
}

UIModes::Timeline UIModes::GetTimeline()
{
    return TheModes().timeline;
}

UIModes::Organizer UIModes::GetOrganizer()
{
    return TheModes().organizer;
}

UIModes::EditPanel UIModes::GetEditPanel()
{
    return TheModes().panel;
}

void UIModes::Reset()
{
    TheModes() = Modes();
    Reactions::Instance().OnCommandEffect(kSceneModeCommand, [] { TheModes().timeline = Timeline::kScene; });
    Reactions::Instance().OnCommandEffect(kTrackModeCommand, [] { TheModes().timeline = Timeline::kTrack; });
    Reactions::Instance().OnCommandEffect(kCatalogueViewCommand, [] { TheModes().organizer = Organizer::kCatalogue; });
    Reactions::Instance().OnCommandEffect(kProjectViewCommand, [] { TheModes().organizer = Organizer::kProject; });
    // The video-story workflow is open to scripts exactly while the host is in its mode.
    Reactions::Instance().OnCommandEffect(kQuickModeCommand, [] { SetEditing(Editing::kQuick); });
    Reactions::Instance().OnCommandEffect(kExpertModeCommand, [] { SetEditing(Editing::kExpert); });
    Reactions::Instance().OnCommandEffect(kVideoStoryModeCommand, [] { SetEditing(Editing::kVideoStory); });
    // The refusal depends on the application's flag, not on the mode stored here.
    Reactions::Instance().OnCommandAttempt(kExitVideoStoryCommand, [] {
        if (!TVN::Application::Instance().IsVideoStoryEnabled())
            return false;
        // The mode before video story is not remembered: going from quick to video story and out
        // again ends in expert.
        SetEditing(Editing::kExpert);
        return true;
    });
    // The tracker opens these panels too.
    Reactions::Instance().AddCommandEffect(kTitlesPanelCommand, [] { TheModes().panel = EditPanel::kTitles; });
    Reactions::Instance().AddCommandEffect(kClipArtPanelCommand, [] {
        TheModes().panel = EditPanel::kClipArt;
        // Runs on each clip art command, so the list is filled again whenever the panel is asked
        // for.
        HostContent::FillList(LT::ScriptActions::typeClipArtsList, HostContent::ClipArts());
    });
}

}  // namespace host
