#pragma once

#include "kelcore/UTF16String.h"

namespace YRL::Directory {

// Creates the folder, and with recursive its missing parents too. Only an absolute path
// without NUL and without ".." parts is created; false when it is refused or a part cannot be
// made (parts made before stay). True when the folder exists afterwards.
bool CreateOnDisk(kelcore::UTF16String const& path, bool recursive);

}  // namespace YRL::Directory
