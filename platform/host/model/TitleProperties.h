#pragma once

#include <cstdint>
#include <tuple>

#include "kelcore/UTF16String.h"

namespace host::model {

// How a title's text moves over the picture: it stands, rolls up the screen or crawls across it.
enum class TitleMotion : std::int32_t { kStill, kRoll, kCrawl };

// How a title's text looks: its font, sizes, alignment and preset animation. A title made with
// the titler starts with the defaults below.
struct TitleProperties {
    kelcore::UTF16String fontFamily = u"Sans";
    kelcore::UTF16String fontStyle = u"Regular";
    bool bold = false;
    bool italic = false;
    double size = 48.0;
    double leading = 0.0;
    double kerning = 0.0;
    bool underline = false;
    std::int32_t alignment = 2;      // an MK::TextJustification: centred
    kelcore::UTF16String animation;  // the preset animation; empty for none
    TitleMotion motion = TitleMotion::kStill;
};

inline bool operator==(TitleProperties const& a, TitleProperties const& b)
{
    auto const fields = [](TitleProperties const& p) {
        return std::tie(p.fontFamily, p.fontStyle, p.bold, p.italic, p.size, p.leading, p.kerning, p.underline,
            p.alignment, p.animation, p.motion);
    };
    return fields(a) == fields(b);
}
inline bool operator!=(TitleProperties const& a, TitleProperties const& b)
{
    return !(a == b);
}

}  // namespace host::model
