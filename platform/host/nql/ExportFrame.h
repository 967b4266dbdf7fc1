#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace NQL {

// The image formats of a frame export.
inline constexpr std::uint32_t kExportFrameFormat_BMP = 2;

// Writes the sequence's frame at its player position to the file, put in place in one step: a
// small picture of the frame (at most kExportFrameMaxWidth pixels wide) whose colour follows the
// position. The outcome is reported to the test-automation station only when the export fails:
// no sequence, a format other than BMP, a path that is empty, relative or holds a NUL, a target
// that is no regular file, or a write that fails. False then.
bool ExportFrame(MK::ISequenceRef const& sequence, kelcore::UTF16String const& path, std::uint32_t format);

inline constexpr std::uint32_t kExportFrameMaxWidth = 64;

}  // namespace NQL
