#pragma once

#include "kelcore/UTF16String.h"
#include "kelmediatypes/FrameRate.h"
#include "kelmediatypes/TickTime.h"
#include "kelmediatypes/TimeDisplay.h"

namespace YRL {

class Timecode {
public:
    // The time a text of the display means at the rate: "[[[hh:]mm:]ss:]ff" (':', ';' or '.'
    // between the fields) for the timecode displays, a whole number of frames for the frames
    // display. kTime_Invalid for any other text or display, and for a frame field at or past the
    // timecode's base. The flag is the host's (reserved).
    static kelmediatypes::TickTime StringToTime(kelcore::UTF16String const& text, kelmediatypes::FrameRate const& rate,
        kelmediatypes::TimeDisplay display, bool flag);
};

}  // namespace YRL
