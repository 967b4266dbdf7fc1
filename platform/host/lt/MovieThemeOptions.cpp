/*
 * Keeps a copy of the given theme options in the shared ThemesAndTagging state, unless that state
 * is set to refuse them, and logs just the number of texts.
 */
#include "lt/MovieThemeOptions.h"

#include <string>

#include "app/ThemesAndTagging.h"
#include "base/HostLog.h"

namespace LT {

bool SetMovieThemeOptions(MovieTheme::MovieThemeOptions const& options)
{
    host::ThemesAndTagging& state = host::ThemesAndTagging::Instance();
    host::HostLog::Instance().Record("LT::SetMovieThemeOptions", {std::to_string(options.mTexts.size())});
    if (state.refusesMovieThemeOptions)
        return false;
    state.movieThemeOptions = options;
    return true;
}

}  // namespace LT
