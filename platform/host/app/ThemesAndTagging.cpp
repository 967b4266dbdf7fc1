/*
 * Keeps one process-wide set of theme and analysis answers and state, which the constructor fills
 * through Reset, so first use and a later reset start from the same values.
 */
#include "app/ThemesAndTagging.h"

namespace host {
namespace {

// The themes a fresh installation has.
char16_t const* const kInstalledThemes[] = {u"Travel", u"Birthday", u"Wedding", u"Vintage"};

}  // namespace

ThemesAndTagging& ThemesAndTagging::Instance()
{
    static ThemesAndTagging instance;
    return instance;
}

ThemesAndTagging::ThemesAndTagging()
{
    Reset();
}

void ThemesAndTagging::Reset()
{
    refusesMovieThemeOptions = false;
    installedThemes = {std::begin(kInstalledThemes), std::end(kInstalledThemes)};
    analysisReport.clear();
    movieThemeOptions.reset();
    objectTrackSettings.clear();
}

}  // namespace host
