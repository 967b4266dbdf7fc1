#pragma once

#include <cstdint>

#include "mk/Refs.h"
#include "nr/IPlayer.h"

namespace LT {

// The settings the player of the project's sequences works with; throws
// kelcore::classref::NullInterfaceException for an empty project reference.
MK::IProjectSettingsRef GetPlaybackSettings(MK::IProjectRef const& project);

// A player of the sequence: 0 and the player, or a negative code and no player when the sequence
// or the settings are empty or not of the open project.
std::int32_t GetSequencePlayer(MK::ISequenceRef const& sequence, MK::IProjectSettingsRef const& settings,
    NR::PlaybackPreference preference, NR::IPlayerRef& player);

}  // namespace LT
