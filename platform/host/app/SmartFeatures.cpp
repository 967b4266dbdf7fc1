#include "app/SmartFeatures.h"

#include <algorithm>
#include <vector>

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Station.h"
#include "kelmediatypes/FrameRate.h"
#include "lt/AutoDuck.h"
#include "lt/AutomationMessages.h"
#include "lt/SmartTrimManager.h"
#include "model/HostModel.h"
#include "model/ParameterEdits.h"
#include "tvn/Command.h"

namespace host {
namespace {

constexpr std::int32_t kToggleSmartTrimCommand = TVN::FourCharCode("TSTr");
constexpr std::int32_t kApplySmartMixCommand = TVN::FourCharCode("AAdk");
constexpr std::int32_t kSmartMixOptionsCommand = TVN::FourCharCode("SMOp");
// What smart mix lowers the background to, in dB, and how long it fades (a quarter second).
constexpr double kDuckedLevel = -12.0;
constexpr std::int64_t kFadeTicks = kelmediatypes::kTicksPerSecond / 4;
kelcore::UTF16String const kVolumeComponent = u"Volume";

bool& MixerShown()
{
    static bool shown = false;  // main thread only
    return shown;
}

using model::EntryId;
using model::ProjectState;

// Where the dialogue is: the clips of the audio tracks marked foreground.
struct Span {
    std::int64_t start;
    std::int64_t end;
};

bool IsClip(ProjectState const& state, EntryId id)
{
    return state.items.at(id).kind == MK::kTrackItemType_Clip;
}

// The clip's volume parameter: the first one of its "Volume" component; null when it has none.
model::Parameter* ClipVolume(ProjectState& state, model::TrackItem const& item)
{
    for (EntryId id : item.components) {
        auto const found = state.components.find(id);
        if (found != state.components.end() && found->second.displayName == kVolumeComponent
            && !found->second.params.empty())
            return &found->second.params.front();
    }
    return nullptr;
}

// The level the clip has at the time before smart mix touches it: the last keyframe up to then
// (the first one before any), or its static value.
model::ParameterValue LevelAt(model::Parameter const& volume, std::int64_t ticks)
{
    model::ParameterValue level = volume.keyframes.empty() ? volume.value : volume.keyframes.front().value;
    for (model::Keyframe const& key : volume.keyframes)
        if (key.ticks <= ticks)
            level = key.value;
    return level.empty() ? model::ParameterValue {0.0} : level;
}

// Lowers the clip under each stretch of dialogue it overlaps, with a short fade down before and
// up after (inside the clip); the keyframes are the clip's, in ticks from its start.
bool Duck(ProjectState& state, EntryId itemId, std::vector<Span> const& dialogue)
{
    model::TrackItem const item = state.items.at(itemId);
    model::Parameter* const volume = ClipVolume(state, item);
    if (!volume)
        return false;
    bool changed = false;
    for (Span const& span : dialogue) {
        std::int64_t const from = std::max(span.start, item.start);
        std::int64_t const to = std::min(span.end, item.end);
        if (to <= from)
            continue;
        auto at = [&](std::int64_t ticks) { return std::clamp(ticks, item.start, item.end) - item.start; };
        model::ParameterValue const before = LevelAt(*volume, at(from - kFadeTicks));
        model::ParameterValue const after = LevelAt(*volume, at(to + kFadeTicks));
        if (volume->keyframes.empty())
            model::SetTimeVarying(*volume, true, 0);
        changed = model::PutKeyframe(*volume, {at(from - kFadeTicks), before}) || changed;
        changed = model::PutKeyframe(*volume, {at(from), {kDuckedLevel}}) || changed;
        changed = model::PutKeyframe(*volume, {at(to), {kDuckedLevel}}) || changed;
        changed = model::PutKeyframe(*volume, {at(to + kFadeTicks), after}) || changed;
    }
    return changed;
}

// A host's smart mix: the background tracks (neither dialogue nor left out of the mix) go down
// under the dialogue. One undo step; false when there was nothing to lower.
bool Mix()
{
    return model::HostModel::Instance().Edit([](ProjectState& state) {
        auto const found = state.sequences.find(state.project.activeSequence);
        if (found == state.sequences.end())
            return false;
        std::vector<Span> dialogue;
        std::vector<EntryId> background;
        for (EntryId trackId : found->second.audioTracks) {
            model::Track const& track = state.tracks.at(trackId);
            if (track.submix || track.autoDuckCriteria == LT::kAutoDuckCriteria_Disabled)
                continue;
            for (EntryId id : track.items) {
                if (!IsClip(state, id))
                    continue;
                if (track.autoDuckCriteria == LT::kAutoDuckCriteria_Foreground)
                    dialogue.push_back({state.items.at(id).start, state.items.at(id).end});
                else
                    background.push_back(id);
            }
        }
        bool changed = false;
        for (EntryId id : background)
            changed = Duck(state, id, dialogue) || changed;
        return changed;
    });
}

// Smart mix reports its outcome as the host's automation result.
void ApplySmartMix()
{
    LT::SetAutomationResultMessage result;
    result.mSuccess = Mix();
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
