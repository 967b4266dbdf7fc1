// A movie theme as applied to a sequence: its name and what it was applied with.
#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"

namespace host::model {

// Whichever way a theme was applied (the document's options record or the instant-movie
// workflow's), the sequence keeps this much of it, and the project file holds it as the
// sequence's `movieTheme`.
struct MovieTheme {
    kelcore::UTF16String name;
    kelcore::UTF16String openingTitle;        // empty: no opening title
    kelcore::UTF16String closingTitle;        // empty: no closing title
    std::uint32_t speed = 2;                  // 1 slow ... 3 fast: the shorter the transitions
    std::uint32_t intensity = 2;              // 0 no transitions, 1 on every other cut, 2 or more on every cut
    std::uint32_t musicLevel = 50;            // per cent
    std::vector<kelcore::UTF16String> music;  // the files its soundtrack is chosen from
    bool themeOrder = false;                  // the theme reorders the clips; otherwise they stay in order
    bool renderPreview = false;

    friend bool operator==(MovieTheme const& a, MovieTheme const& b)
    {
        return a.name == b.name && a.openingTitle == b.openingTitle && a.closingTitle == b.closingTitle
            && a.speed == b.speed && a.intensity == b.intensity && a.musicLevel == b.musicLevel && a.music == b.music
            && a.themeOrder == b.themeOrder && a.renderPreview == b.renderPreview;
    }
};

}  // namespace host::model
