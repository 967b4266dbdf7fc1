/*
 * Gives the ids that callers post through Commander::PostCommand. The two forms differ in the log:
 * CommandText writes kCommand_Razor as 'RzrE' in quotes but kCommand_SelectAll as 17001.
 */
#pragma once

#include <cstdint>

#include "tvn/Command.h"

namespace TVN {

// The UI commands of the timeline and of preview rendering.
inline constexpr std::int32_t kCommand_SelectAll = 17001;
inline constexpr std::int32_t kCommand_DeselectAll = 17002;
inline constexpr std::int32_t kCommand_Cut = 17003;
inline constexpr std::int32_t kCommand_Copy = 17004;
inline constexpr std::int32_t kCommand_Paste = 17005;
inline constexpr std::int32_t kCommand_Clear = 17006;
inline constexpr std::int32_t kCommand_Razor = FourCharCode("RzrE");
inline constexpr std::int32_t kCommand_RenderPreview = FourCharCode("Prvw");
inline constexpr std::int32_t kCommand_DeletePreviews = FourCharCode("DPrv");

}  // namespace TVN
