#pragma once

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace LT {

// Whether the file at the path is a project file of this host; the file is only read.
bool IsKorvenaProjectFile(kelcore::UTF16String const& path);

// Undoes or redoes the project's last step; nothing for a project that is not the open one.
void Undo(MK::IProjectRef project);
void Redo(MK::IProjectRef project);

}  // namespace LT
