#pragma once

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace Glyphsmith {

// The master clip of the title being edited; empty while none is.
MK::IMasterClipRef GetMasterClipFromTitler();
// Gives the title being edited the preset animation of that name; nothing happens for a name
// the library has no preset of, or while no title is being edited.
void ApplyPresetAnimation(kelcore::UTF16String const& name);

}  // namespace Glyphsmith
