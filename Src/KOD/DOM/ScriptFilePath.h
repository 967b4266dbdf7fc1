#pragma once

#include "kelcore/UTF16String.h"

namespace KVR::DOM {

// Whether a path a script names may be handed to the host to write: not empty, absolute and
// without NUL (a relative path would land wherever the host's working folder happens to be).
bool IsScriptFilePath(kelcore::UTF16String const& path);

// Whether the path has a ".." part, which could lead out of the folder it seems to name.
bool HasParentPart(kelcore::UTF16String const& path);

}  // namespace KVR::DOM
