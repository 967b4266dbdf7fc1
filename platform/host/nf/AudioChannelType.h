/*
 * Numbers the audio channel layouts: mono, stereo and 5.1.
 */
#pragma once

#include <cstdint>

namespace NF {

enum AudioChannelType : std::int32_t {
    kAudioChannelType_Mono = 0,
    kAudioChannelType_Stereo = 1,
    kAudioChannelType_51 = 2
};

}  // namespace NF
