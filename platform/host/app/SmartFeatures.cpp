#include "app/SmartFeatures.h"

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Station.h"
#include "lt/AutomationMessages.h"
#include "lt/SmartTrimManager.h"
#include "model/HostModel.h"
#include "tvn/Command.h"

namespace host {
namespace {

constexpr std::int32_t kToggleSmartTrimCommand = TVN::FourCharCode("TSTr");
constexpr std::int32_t kApplySmartMixCommand = TVN::FourCharCode("AAdk");
constexpr std::int32_t kSmartMixOptionsCommand = TVN::FourCharCode("SMOp");

bool& MixerShown()
{
    static bool shown = false;  // main thread only
    return shown;
}

// Whether the shown sequence has audio clips to mix.
bool HasAudioClips()
{
    model::HostModel const& hostModel = model::HostModel::Instance();
    model::ProjectState const* const state = hostModel.Project();
    model::Sequence const* const sequence = state ? hostModel.FindSequence(state->project.activeSequence) : nullptr;
    if (!sequence)
        return false;
    for (model::EntryId track : sequence->audioTracks)
        for (model::EntryId id : hostModel.FindTrack(track)->items)
            if (hostModel.FindItem(id)->kind == MK::kTrackItemType_Clip)
                return true;
    return false;
}

// Smart mix reports its outcome as the host's automation result.
void ApplySmartMix()
{
    LT::SetAutomationResultMessage result;
    result.mSuccess = HasAudioClips();
    result.mMessage = result.mSuccess ? u"" : u"There is no audio to mix.";
    HostLog::Instance().Record("host::SmartMix", {result.mSuccess ? "mixed" : "nothing to mix"});
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, result);
}

}  // namespace

void InstallSmartFeatureReactions()
{
    Reactions::Command toggle;
    toggle.effect = &LT::SmartTrim::ToggleSmartTrimMode;
    Reactions::Instance().OnCommand(kToggleSmartTrimCommand, toggle);
    Reactions::Command mix;
    mix.effect = &ApplySmartMix;
    Reactions::Instance().OnCommand(kApplySmartMixCommand, mix);
    MixerShown() = false;
    Reactions::Instance().OnCommandEffect(kSmartMixOptionsCommand, [] { MixerShown() = true; });
}

bool SmartMixerShown()
{
    return MixerShown();
}

}  // namespace host
