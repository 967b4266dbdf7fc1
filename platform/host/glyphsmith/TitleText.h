#pragma once

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace Glyphsmith {

// The text of a title clip: what its first media's title says; empty for a clip that is no
// title, has no media, or is empty.
kelcore::UTF16String GetTitleMasterClipText(MK::IMasterClipRef const& masterClip);

}  // namespace Glyphsmith
