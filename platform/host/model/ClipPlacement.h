// How the host puts new clips into the project and onto a sequence's tracks.
#pragma once

#include <cstdint>
#include <string>

#include "model/HostModel.h"
#include "model/ProjectState.h"

namespace host::model {

// Adds the clip to the project and to its root bin under a key made from the prefix that no
// other clip has; the clip's id.
EntryId AddClipToProject(HostModel& model, ProjectState& state, MasterClip clip, std::string const& keyPrefix);

// Whether nothing that takes room lies on the track between start and end.
bool IsFree(ProjectState const& state, EntryId track, std::int64_t start, std::int64_t end);

// A new video track above the sequence's others ("Video N"); its id.
EntryId AddVideoTrack(HostModel& model, ProjectState& state, EntryId sequence);

// Puts the clip at the time on the sequence's video track of the index, and its audio, when it
// has some, on the audio track of the same index when there is one; the tracks settled. The
// video item's id, or kNoEntry (state unchanged only if the caller refuses its edit) when the
// clip has no length or its room on either track is taken.
EntryId PlaceClip(HostModel& model, ProjectState& state, EntryId sequence, std::size_t videoIndex,
    MasterClip const& clip, std::int64_t start);

}  // namespace host::model
