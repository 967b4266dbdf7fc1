#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"
#include "model/ProjectState.h"

// How the command layer's script edits find what a script names: the clips of the active
// sequence by the name the timeline shows.
namespace LT::script {

inline constexpr std::int32_t kNoClipTime = -1;

// The active sequence of the open project; kNoEntry when there is none.
host::model::EntryId ActiveSequence();
// The clips of the name on the video (audio) tracks of the active sequence, track by track in
// time order.
std::vector<host::model::EntryId> ClipsNamed(kelcore::UTF16String const& name, bool video);
// Whole frames of the active sequence's rate in the ticks, clamped to 32 bits.
std::int32_t FramesOf(host::model::ProjectState const& state, std::int64_t ticks);
// Whether a transition of the track lies over some of the span (transitions never overlap).
bool HasTransitionOver(
    host::model::ProjectState const& state, host::model::EntryId track, std::int64_t start, std::int64_t end);

}  // namespace LT::script
