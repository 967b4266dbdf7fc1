#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace LT::SequencePreviewPresets {

// The preset file the sequence renders its previews with; empty for the host's default.
kelcore::UTF16String GetPreviewRenderingPresetPath(MK::ISequenceRef sequence);
// Keeps the path as given, an undo step when undoable; false for an empty sequence.
bool SetPreviewRenderingPresetPath(MK::ISequenceRef sequence, kelcore::UTF16String const& path, bool undoable);
// The codec of the preview preset as a four-character code; 0 for none.
std::uint32_t GetPreviewRenderingPresetCodec(MK::ISequenceRef sequence);

}  // namespace LT::SequencePreviewPresets
