/*
 * Sets a preset animation on titles, choosing the target in a fixed order: the titler's open edit
 * session first, otherwise the titles behind the active sequence's selected clips. The name is
 * checked against the titler's library before either path, so an unknown preset touches nothing.
 * The session path only updates the session and flags it, while the selection path writes the
 * master clips through HostModel::Edit.
 */
#include "lt/TitleAnimation.h"

#include <algorithm>
#include <utility>

#include "base/HostLog.h"
#include "glyphsmith/TitlerHost.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"

namespace LT {
namespace {

using host::model::EntryId;
using host::model::ProjectState;

// Where a title clip keeps its title.
constexpr std::size_t kTitleMedia = 0;

// The title clips of the active sequence's selection.
std::vector<EntryId> SelectedTitles(ProjectState const& state)
{
    std::vector<EntryId> clips;
    auto const sequence = state.sequences.find(state.project.activeSequence);
    if (sequence == state.sequences.end())
        return clips;
    for (EntryId id : sequence->second.selection) {
        auto const item = state.items.find(id);
        if (item == state.items.end() || !item->second.childClip)
            continue;
        auto const clip = state.masterClips.find(item->second.childClip->masterClip);
        // The result holds master clip ids, not timeline item ids. Two selected items cut from the
        // same master clip share one title, so the id is added once.
        if (clip != state.masterClips.end() && kTitleMedia < clip->second.media.size()
            && clip->second.media[kTitleMedia].titler
            && std::find(clips.begin(), clips.end(), clip->first) == clips.end())
            clips.push_back(clip->first);
    }
    return clips;
}

}  // namespace

bool ApplyTitleAnimation(kelcore::UTF16String const& animation)
{
    host::HostLog::Instance().Record("LT::ApplyTitleAnimation", {kelcore::utility::UTF16toStdString(animation)});
    host::TitlerHost& titler = host::TitlerHost::Instance();
    std::vector<kelcore::UTF16String> const& presets = titler.Library().animations;
    if (std::find(presets.begin(), presets.end(), animation) == presets.end())
        return false;
    // An open session takes the change alone; the timeline selection is not looked at, and the
    // model is not edited here.
    if (host::model::TitlerSession* const session = titler.EditSession()) {
        session->properties.animation = animation;
        session->pendingEdit = true;
        return true;
    }
    host::model::HostModel& model = host::model::HostModel::Instance();
    ProjectState const* const project = model.Project();
    // Without a project the list stays empty and the call is refused below.
    std::vector<EntryId> const clips = project ? SelectedTitles(*project) : std::vector<EntryId>();
    if (clips.empty())
        return false;
    model.Edit([&](ProjectState& state) {
        bool changed = false;
        for (EntryId clip : clips) {
            host::model::Media const& media = std::as_const(state).masterClips.at(clip).media[kTitleMedia];
            if (media.titleProperties.animation == animation)
                continue;
            state.masterClips.at(clip).media[kTitleMedia].titleProperties.animation = animation;
            changed = true;
        }
        // False when every title already had the animation, so the edit reports no change; the
        // function still answers true because there were titles to apply it to.
        return changed;
    });
    return true;
}

}  // namespace LT
