#pragma once
// The host's content analyzer: the tags its filters find in a clip's media.

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"
#include "model/ProjectState.h"

namespace host {

// A stand-in for the analysis: from a hash of the media file's bytes (of its path when the file
// cannot be read) each tag group of the filter gives one of its tags, so the same media always
// gets the same tags. What it finds goes into the media catalogue under the clip's media id (a
// catalogue that is not there keeps nothing); the clip is marked analysed for the filter.
class MediaAnalyzer {
public:
    // The filter's tags for the clip's media; none for a filter without tag groups.
    static std::vector<std::int32_t> TagsOf(kelcore::UTF16String const& filter, model::MasterClip const& clip);
    // Analyses the clip for the filter inside an edit; true when it changed anything.
    static bool Analyze(model::ProjectState& state, model::EntryId clip, kelcore::UTF16String const& filter);
};

}  // namespace host
