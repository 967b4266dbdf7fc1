/*
 * Carries out script requests that name clips and effects by text. Each public call is recorded
 * first, so refused calls are logged too. An edit then checks the sequence, the module and the
 * clips in that order, and the first failure picks the outcome text. Only after these checks does
 * it enter HostModel's Edit, whose function reports whether anything changed; EditOutcome turns
 * that into the final text. The time queries share ClipTime and the list queries share
 * ModuleNames.
 */
#include "lt/ScriptEditing.h"

#include <string>
#include <utility>
#include <vector>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/ActionResults.h"
#include "lt/ScriptClips.h"
#include "model/HostModel.h"
#include "model/MediaTypes.h"
#include "model/TrackLayout.h"

namespace LT {
namespace {

using host::model::EffectModule;
using host::model::EntryId;
using host::model::HostModel;
using host::model::ModuleKind;
using host::model::ProjectState;
using kelcore::utility::UTF16toStdString;

std::string FlagText(bool flag)
{
    return flag ? "true" : "false";
}

// Matches the whole name exactly and returns the first module of that kind, or null. The pointer
// refers into the model's own module list, not to a copy.
EffectModule const* FindModule(kelcore::UTF16String const& name, ModuleKind kind)
{
    for (EffectModule const& module : HostModel::Instance().Modules().modules)
        if (module.kind == kind && module.name == name)
            return &module;
    return nullptr;
}

kelcore::UTF16String ModuleNames(ModuleKind kind)
{
    kelcore::UTF16String list;
    for (EffectModule const& module : HostModel::Instance().Modules().modules) {
        if (module.kind != kind)
            continue;
        // The separator goes before each name but the first, so the list has no trailing line
        // break; with no module of the kind it stays empty.
        if (!list.empty())
            list += u"\n";
        list += module.name;
    }
    return list;
}

// The outcome of an edit the checks before it allowed.
kelcore::UTF16String EditOutcome(bool changed)
{
    return changed ? kScriptActionResultSuccess : kScriptActionResultRefused;
}

// Of several clips with the name, the first one in ClipsNamed's order counts. That order goes
// track by track, so a clip on an earlier track wins even when one on a later track starts sooner.
std::int32_t ClipTime(kelcore::UTF16String const& clip, bool video, bool end)
{
    ProjectState const* const state = HostModel::Instance().Project();
    // Runs ahead of the null test on state because ClipsNamed copes with a missing project itself
    // and returns an empty list.
    std::vector<EntryId> const items = script::ClipsNamed(clip, video);
    if (!state || items.empty())
        return script::kNoClipTime;
    host::model::TrackItem const& item = state->items.at(items.front());
    // The end is exclusive: a clip that ends at the cut where the next one starts reports the same
    // frame as that clip's start.
    return script::FramesOf(*state, end ? item.end : item.start);
}

}  // namespace

kelcore::UTF16String LTApplyEffect(kelcore::UTF16String effect, kelcore::UTF16String clip, bool video)
{
    host::HostLog::Instance().Record(
        "LT::LTApplyEffect", {UTF16toStdString(effect), UTF16toStdString(clip), FlagText(video)});
    if (script::ActiveSequence() == host::model::kNoEntry)
        return kScriptActionResultNoSequence;
    // The flag picks the module kind as well as the tracks, so the name of an audio filter is not
    // found when video is asked for.
    EffectModule const* const module = FindModule(effect, video ? ModuleKind::kVideoFilter : ModuleKind::kAudioFilter);
    if (!module)
        return kScriptActionResultNoEffect;
    std::vector<EntryId> const items = script::ClipsNamed(clip, video);
    if (items.empty())
        return kScriptActionResultNoClip;
    HostModel& model = HostModel::Instance();
    // All clips of the name are changed within a single Edit call.
    return EditOutcome(model.Edit([&](ProjectState& state) {
        for (EntryId id : items) {
            // Each clip gets a component of its own with its own id. The id goes into the item's
            // list before the component is moved into the state's map, so the two stay linked.
            host::model::Component component = host::model::ComponentFromModule(model, *module, id);
            state.items.at(id).components.push_back(component.id);
            state.components.emplace(component.id, std::move(component));
        }
        return true;
    }));
}

kelcore::UTF16String LTApplyTransition(kelcore::UTF16String transition, kelcore::UTF16String first,
    kelcore::UTF16String second, unsigned int frames, bool video)
{
    host::HostLog::Instance().Record("LT::LTApplyTransition",
        {UTF16toStdString(transition), UTF16toStdString(first), UTF16toStdString(second), std::to_string(frames),
            FlagText(video)});
    EntryId const sequence = script::ActiveSequence();
    if (sequence == host::model::kNoEntry)
        return kScriptActionResultNoSequence;
    EffectModule const* const module
        = FindModule(transition, video ? ModuleKind::kVideoTransition : ModuleKind::kAudioTransition);
    if (!module)
        return kScriptActionResultNoTransition;
    // The two names may be equal; the search below then looks for two neighbouring clips that
    // share the name.
    std::vector<EntryId> const before = script::ClipsNamed(first, video);
    std::vector<EntryId> const after = script::ClipsNamed(second, video);
    if (before.empty() || after.empty())
        return kScriptActionResultNoClip;
    HostModel& model = HostModel::Instance();
    return EditOutcome(model.Edit([&](ProjectState& state) {
        ProjectState const& current = state;
        std::int64_t const frame = current.sequences.at(sequence).videoFrameDuration;
        // Names can repeat, so each pair is tried until one meets at a cut on a shared track. That
        // first pair decides the outcome: if the transition does not fit there, the edit is
        // refused and later pairs are not tried.
        for (EntryId a : before) {
            for (EntryId b : after) {
                host::model::TrackItem const& left = current.items.at(a);
                host::model::TrackItem const& right = current.items.at(b);
                if (left.track != right.track || left.end != right.start)
                    continue;
                // A frame count a script hands over can be far longer than any tick count holds.
                std::int64_t length = 0;
                std::int64_t end = 0;
                // Refuses a product beyond 64 bits, and also a length of zero, which comes from
                // zero frames or a sequence without a frame duration.
                if (__builtin_mul_overflow(static_cast<std::int64_t>(frames), frame, &length) || length <= 0)
                    return false;
                // Halving rounds down, so an odd tick falls after the cut. With the cut at 1000
                // and 5 frames of 33 ticks, length is 165, start is 1000 - 82 = 918 and end is
                // 1083.
                std::int64_t const start = left.end - length / 2;
                // In that example the left clip must start at 918 or earlier and the right one
                // must end at 1083 or later. These tests come before the first write to the state,
                // so a refusal here leaves nothing half done.
                if (__builtin_add_overflow(start, length, &end) || start < left.start || end > right.end
                    || script::HasTransitionOver(current, left.track, start, end))
                    return false;
                host::model::TrackItem item;
                item.id = model.NewId();
                item.track = left.track;
                item.kind = MK::kTrackItemType_Transition;
                item.start = start;
                item.end = end;
                item.mediaType = left.mediaType;
                host::model::Component component = host::model::ComponentFromModule(model, *module, item.id);
                item.components.push_back(component.id);
                state.components.emplace(component.id, std::move(component));
                state.tracks.at(item.track).items.push_back(item.id);
                // Copied out because item is moved into the map on the next line, while
                // SettleTrack still needs the track.
                EntryId const track = item.track;
                state.items.emplace(item.id, std::move(item));
                // Called once the track's list and the item map both hold the new item; its answer
                // becomes the result of the edit.
                return host::model::SettleTrack(model, state, track);
            }
        }
        // Both clips exist, but no pair of them meets at a cut.
        return false;
    }));
}

kelcore::UTF16String LTGetEffectsList(bool video, kelcore::UTF16String& list)
{
    host::HostLog::Instance().Record("LT::LTGetEffectsList", {FlagText(video)});
    // Needs no open project or sequence. What list held before is replaced, even when no module
    // matches.
    list = ModuleNames(video ? ModuleKind::kVideoFilter : ModuleKind::kAudioFilter);
    return kScriptActionResultSuccess;
}

kelcore::UTF16String LTGetTransitionList(bool video, kelcore::UTF16String& list)
{
    host::HostLog::Instance().Record("LT::LTGetTransitionList", {FlagText(video)});
    list = ModuleNames(video ? ModuleKind::kVideoTransition : ModuleKind::kAudioTransition);
    return kScriptActionResultSuccess;
}

kelcore::UTF16String LTRenameTrackItem(kelcore::UTF16String const& clip, kelcore::UTF16String const& name, bool video)
{
    host::HostLog::Instance().Record(
        "LT::LTRenameTrackItem", {UTF16toStdString(clip), UTF16toStdString(name), FlagText(video)});
    if (script::ActiveSequence() == host::model::kNoEntry)
        return kScriptActionResultNoSequence;
    std::vector<EntryId> const items = script::ClipsNamed(clip, video);
    if (items.empty())
        return kScriptActionResultNoClip;
    // Tested after the clip lookup, so an unknown clip is reported as not found even when the new
    // name is empty.
    if (name.empty())
        return kScriptActionResultRefused;
    return EditOutcome(HostModel::Instance().Edit([&](ProjectState& state) {
        // ClipsNamed returns only items that have a childClip, so it can be dereferenced here.
        // Giving the clips the name they already have still counts as a change and answers
        // success.
        for (EntryId id : items)
            state.items.at(id).childClip->name = name;
        return true;
    }));
}

std::int32_t LTGetStartTimeOfClip(kelcore::UTF16String const& clip, bool video)
{
    host::HostLog::Instance().Record("LT::LTGetStartTimeOfClip", {UTF16toStdString(clip), FlagText(video)});
    return ClipTime(clip, video, false);
}

std::int32_t LTGetEndTimeOfClip(kelcore::UTF16String const& clip, bool video)
{
    host::HostLog::Instance().Record("LT::LTGetEndTimeOfClip", {UTF16toStdString(clip), FlagText(video)});
    return ClipTime(clip, video, true);
}

}  // namespace LT
