#pragma once

#include <cstdint>

#include "ar/IAudioFilter.h"
#include "mk/Refs.h"

namespace LT::AudioMixerActions {

// Puts a component made from the filter into the audio track's mixer chain at the slot: before
// the component there, or in its place when replace is set (one undo step). Refused (false,
// nothing changed) for a project that is not the open one, a track that is not an audio track
// of it, an empty filter or a slot out of range.
bool SelectTrackAudioFilter(MK::IProjectRef const& project, MK::IAudioTrackRef const& track, std::int32_t slot,
    AR::IAudioFilterRef const& filter, bool replace);

}  // namespace LT::AudioMixerActions
