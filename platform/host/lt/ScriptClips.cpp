/*
 * Resolves clip names to item ids in the active sequence and does the tick arithmetic that script
 * edits need. ClipsNamed goes from the sequence to its tracks and their items, starting from
 * ActiveSequence. The other two functions work on a state the caller passes, so they can also run
 * inside an edit.
 */
#include "lt/ScriptClips.h"

#include <algorithm>
#include <limits>

#include "model/HostModel.h"

namespace LT::script {

using host::model::EntryId;
using host::model::HostModel;
using host::model::ProjectState;

EntryId ActiveSequence()
{
    ProjectState const* const state = HostModel::Instance().Project();
    // The project can name an active sequence that is not in its map; that counts as having none.
    if (!state || state->sequences.find(state->project.activeSequence) == state->sequences.end())
        return host::model::kNoEntry;
    return state->project.activeSequence;
}

std::vector<EntryId> ClipsNamed(kelcore::UTF16String const& name, bool video)
{
    std::vector<EntryId> clips;
    EntryId const sequence = ActiveSequence();
    if (sequence == host::model::kNoEntry)
        return clips;
    // Project() is not null here, since ActiveSequence found a sequence in it.
    ProjectState const& state = *HostModel::Instance().Project();
    host::model::MediaKind const media = video ? host::model::MediaKind::kVideo : host::model::MediaKind::kAudio;
    for (EntryId track : state.sequences.at(sequence).TracksOf(media)) {
        for (EntryId id : state.tracks.at(track).items) {
            host::model::TrackItem const& item = state.items.at(id);
            if (item.kind == MK::kTrackItemType_Clip && item.childClip && item.childClip->name == name)
                clips.push_back(id);
        }
    }
    return clips;
}

std::int32_t FramesOf(ProjectState const& state, std::int64_t ticks)
{
    auto const sequence = state.sequences.find(state.project.activeSequence);
    std::int64_t const frame = sequence == state.sequences.end() ? 0 : sequence->second.videoFrameDuration;
    // Guards the division; a missing sequence or a rate not set gives 0 frames.
    if (frame <= 0)
        return 0;
    // Rounds toward zero: with 10 ticks a frame, 25 ticks are 2 frames.
    std::int64_t const frames = ticks / frame;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        frames, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool HasTransitionOver(ProjectState const& state, EntryId track, std::int64_t start, std::int64_t end)
{
    for (EntryId id : state.tracks.at(track).items) {
        host::model::TrackItem const& item = state.items.at(id);
        // Touching is no overlap: a transition from 10 to 20 leaves a span from 20 to 30 free.
        if (item.kind == MK::kTrackItemType_Transition && item.start < end && start < item.end)
            return true;
    }
    return false;
}

}  // namespace LT::script
