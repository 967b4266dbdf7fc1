#pragma once

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace LT::ProjectActions {

// A new bin of that name at the end of the parent bin (one undo step); empty when the project is
// not the open one, the parent is no bin of it, or the name is empty or longer than 255 units.
MK::IProjectItemRef CreateBin(
    MK::IProjectRef const& project, MK::IProjectItemRef const& parent, kelcore::UTF16String const& name);

}  // namespace LT::ProjectActions
