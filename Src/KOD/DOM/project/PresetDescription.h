#pragma once

#include "kelcore/UTF16String.h"

namespace KVR::DOM {

// The named preset of the host's preset library as one line, key:value pairs joined by commas
// (nothing escaped). description is emptied first. Throws
// kelcore::classref::NullInterfaceException when the library or the preset is missing.
void GetPresetDescription(kelcore::UTF16String const& presetName, kelcore::UTF16String& description);

}  // namespace KVR::DOM
