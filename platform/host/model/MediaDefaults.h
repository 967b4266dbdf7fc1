#pragma once

#include <string>

#include "model/ProjectState.h"

namespace host::model {

// What the host makes of a media file it cannot look into, by its name's extension: movies have
// video and audio, sounds audio, pictures a still video frame; titles (generated media) a video
// frame of the default size. Durations are 10 seconds, 5 for stills and titles.
void ApplyMediaDefaults(MasterClip& clip);

// Whether the host would import a file of that name (an extension it knows).
bool IsImportableMediaPath(std::string const& path);

}  // namespace host::model
