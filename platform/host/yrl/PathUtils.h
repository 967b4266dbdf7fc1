#pragma once

#include "kelcore/UTF16String.h"

namespace YRL::PathUtils {

// Whether something of the asked kind is on disk at the path: a folder when folder is true,
// otherwise anything that is no folder (links are followed). A path holding a NUL character
// names nothing on disk.
bool ExistsOnDisk(kelcore::UTF16String const& path, bool folder);

}  // namespace YRL::PathUtils

namespace YRL::PathUtils {

// The path in the host's normalized form: "." and ".." parts and doubled separators resolved
// as text (nothing on disk is read).
kelcore::UTF16String ToNormalizedPath(kelcore::UTF16String const& path);

}  // namespace YRL::PathUtils

namespace YRL::PathUtils {

// Whether the text is a well-formed path: not empty, no control characters, within the
// system's limits for a path and for each of its names. Nothing on disk is read.
bool IsValidPath(kelcore::UTF16String const& path);
// The folder part of the path: everything before its last '/' ("/" for a file at the top);
// empty when the path has no '/'.
kelcore::UTF16String GetFullDirectoryPart(kelcore::UTF16String const& path);
// Whether the path names an existing folder.
bool IsDirectory(kelcore::UTF16String const& path);

}  // namespace YRL::PathUtils
