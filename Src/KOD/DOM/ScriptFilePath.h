#pragma once

#include "kelcore/UTF16String.h"

namespace KVR::DOM {

// The one rule for a path a script gives a member that writes a file: not empty, absolute and
// without NUL (a relative path would land wherever the host's working folder happens to be),
// and naming a file: not ending in "/" and with a last part other than "." or "..", which name
// folders (a name then added to it would make a hidden file inside).
bool IsScriptFilePath(kelcore::UTF16String const& path);

// The first half of the rule, for a member that writes a folder: not empty, absolute, no NUL.
bool IsScriptFolderPath(kelcore::UTF16String const& path);

// Whether the path has a ".." part, which could lead out of the folder it seems to name.
bool HasParentPart(kelcore::UTF16String const& path);

}  // namespace KVR::DOM
