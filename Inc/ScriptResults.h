// The result codes of a script run.
#pragma once

#include "kelcore/Result.h"

namespace VN {

// Results of the entry API.
inline constexpr kelcore::Result kResult_Success = 0;
// The script ran into an engine error (shown in a message box first).
inline constexpr kelcore::Result kResult_ScriptFailed = static_cast<kelcore::Result>(0xA00F0001u);
// The script file does not exist or cannot be read.
inline constexpr kelcore::Result kResult_ScriptFileMissing = static_cast<kelcore::Result>(0xA00F0003u);
// The library is not started.
inline constexpr kelcore::Result kResult_NotInitialized = static_cast<kelcore::Result>(0xFFFFFFFFu);

}  // namespace VN
