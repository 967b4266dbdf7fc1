#pragma once

#include <vector>

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace NQL {

// Appends the texts the project panel shows for the clip ("Name: ...", "Duration: ...", its
// video and audio); nothing for an empty clip.
void GetMasterClipPropertiesDescription(MK::IMasterClipRef const& masterClip, std::vector<kelcore::UTF16String>& texts);

}  // namespace NQL
