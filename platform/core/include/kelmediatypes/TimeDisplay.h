#pragma once

#include <cstdint>

namespace kelmediatypes {

// How a time is written on screen. Values beyond these are kept as they are given: the media
// layer writes an unknown format as plain frames.
enum TimeDisplay : std::uint32_t {
    kTimeDisplay_Frames = 100,
    kTimeDisplay_Feet16mm = 101,
    kTimeDisplay_Feet35mm = 102,
    kTimeDisplay_Timecode24 = 103,
    kTimeDisplay_Timecode25 = 104,
    kTimeDisplay_DropTimecode30 = 105,
    kTimeDisplay_NonDropTimecode30 = 106,
    kTimeDisplay_Samples = 200,
    kTimeDisplay_Milliseconds = 201,
};

}  // namespace kelmediatypes
