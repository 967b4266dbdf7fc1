#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"

namespace LT {
namespace MovieTheme {

// What a movie theme is applied with. The host gives the fields no names beyond their order;
// the starting values are the host's defaults.
struct MovieThemeOptions {
    std::int32_t mFirstField = 1;
    bool mFlag1 = true;
    bool mFlag2 = true;
    bool mFlag3 = true;
    bool mFlag4 = true;
    bool mFlag5 = true;
    bool mFlag6 = true;
    bool mFlag7 = true;
    bool mFlag8 = true;
    bool mFlag9 = true;
    bool mFlag10 = true;
    bool mFlag11 = true;
    bool mFlag12 = true;
    std::int32_t mMode = 0;
    std::vector<kelcore::UTF16String> mTexts;
    std::int32_t mNumber1 = 50;
    std::int32_t mNumber2 = 0;
    std::int64_t mValue = 0;
    std::int32_t mOrderSelector = 1;
    kelcore::UTF16String mText1;
    kelcore::UTF16String mText2;
    bool mFlag13 = false;
    bool mFlag14 = false;
    std::int32_t mNumber3 = 2;
    std::int32_t mNumber4 = 2;
    std::vector<std::int32_t> mList1;
    std::vector<std::int32_t> mList2;
    std::vector<std::int32_t> mList3;
};

}  // namespace MovieTheme

// Keeps the options for the next theme applied; false when the host refuses them (it then
// keeps what it had).
bool SetMovieThemeOptions(MovieTheme::MovieThemeOptions const& options);

}  // namespace LT
