#pragma once

#include <vector>

#include "kelcore/UTF16String.h"

namespace NQL {

// Imports the files into the open project's root bin (one undo step): each becomes a media item
// with its master clip. A path that names no file, or a file of a kind the host cannot import,
// is refused; the others are imported. True when every path was imported. The paths are only
// looked at and recorded, never opened as anything but the named file. The flag is the host's
// (the scripting layer passes false).
bool NQLImportFiles(std::vector<kelcore::UTF16String> const& paths, bool flag);
// Whether the import would take every one of the paths (at least one), without importing.
bool CanImportFiles(std::vector<kelcore::UTF16String> const& paths);

}  // namespace NQL
