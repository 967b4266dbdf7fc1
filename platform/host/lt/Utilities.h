#pragma once

#include "kelmediatypes/FrameRate.h"
#include "mk/Refs.h"

namespace LT::Utilities {

// The frame rate of a clip's video, or the sample rate of its audio; kFrameRate_Zero for an
// empty clip.
kelmediatypes::FrameRate GetVideoClipFrameRate(MK::IVideoClipRef const& clip);
kelmediatypes::FrameRate GetAudioClipFrameRate(MK::IAudioClipRef const& clip);

}  // namespace LT::Utilities
