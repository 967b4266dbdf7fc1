#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "lt/MovieThemeOptions.h"

namespace NQL {

// Answers of ApplyMovieTheme.
inline constexpr std::int32_t kMovieThemeApplied = 0;
inline constexpr std::int32_t kMovieThemeFailed = -1;

// Applies an installed theme to the active sequence (host::MovieThemes::Apply); kMovieThemeFailed
// without one or when the host has no theme of that name.
std::int32_t ApplyMovieTheme(kelcore::UTF16String const& theme, LT::MovieTheme::MovieThemeOptions const& options);

}  // namespace NQL
