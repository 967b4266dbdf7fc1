#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelmediatypes/FrameRate.h"
#include "kelmediatypes/PixelAspectRatio.h"
#include "kelmediatypes/TimeDisplay.h"

// The texts the host's settings dialogs show for a sequence's settings.
namespace LT::SettingsDescriptions {

// Suffix types: 0 none, 1 the short unit ("Hz", "fps"), 2 the long unit.
enum SuffixType : std::int32_t { kSuffix_None = 0, kSuffix_Short = 1, kSuffix_Long = 2 };

// "29.97 frames/second"; a drop-frame rate (dropness 1) adds " drop-frame".
kelcore::UTF16String CreateVideoTimebaseString(
    kelmediatypes::FrameRate const& rate, std::int32_t suffix, std::int32_t dropness);
// "1.0", or "0.9091" for 10/11; "Unknown" for a zero denominator.
kelcore::UTF16String CreatePixelAspectRatioString(kelmediatypes::PixelAspectRatio const& ratio);
// "48000 Hz".
kelcore::UTF16String CreateAudioSampleRateString(kelmediatypes::FrameRate const& rate, std::int32_t suffix);
// "Audio Samples", "Milliseconds"; "Unknown" for another format.
kelcore::UTF16String CreateAudioTimeDisplayString(kelmediatypes::TimeDisplay format);

}  // namespace LT::SettingsDescriptions
