#pragma once

#include <cstdint>

#include "nql/Handler.h"
#include "tvn/Command.h"

namespace KVR::DOM {

// Commands that more than one object posts to the host.
inline constexpr std::int32_t kSceneModeCommand = 5506;
inline constexpr std::int32_t kTrackModeCommand = 5507;
inline constexpr std::int32_t kTitlesPanelCommand = TVN::FourCharCode("WnTm");
inline constexpr std::int32_t kClipArtPanelCommand = TVN::FourCharCode("SCac");
inline constexpr std::int32_t kPlayCommand = TVN::FourCharCode("Play");

// Whether the current command target took the command; false without one.
bool PostToCommandTarget(std::int32_t command);
// Whether the open panel with the handler took the command; false when the panel is not open.
bool HandToPanel(NQL::HandlerID handler, std::int32_t command);

}  // namespace KVR::DOM
