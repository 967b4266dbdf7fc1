#pragma once

#include "kelmediatypes/TimeDisplay.h"

namespace host {

// How the host writes times in the open project's panels (a display setting, not an edit).
class ProjectDisplay {
public:
    static constexpr kelmediatypes::TimeDisplay kDefaultTimeDisplay = kelmediatypes::kTimeDisplay_NonDropTimecode30;

    static kelmediatypes::TimeDisplay GetTimeDisplay();
    static void SetTimeDisplay(kelmediatypes::TimeDisplay display);
    static void Reset() { SetTimeDisplay(kDefaultTimeDisplay); }
};

}  // namespace host
