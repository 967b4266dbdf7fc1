#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "kelcore/UTF16String.h"
#include "lt/MovieThemeOptions.h"

namespace host {

// What the host keeps of the movie themes and content analysis that scripts start, and how it
// answers them (tests and fixtures set the answers). An applied theme lives on its sequence.
class ThemesAndTagging {
public:
    static ThemesAndTagging& Instance();
    void Reset();

    // Answers.
    bool refusesMovieThemeOptions = false;
    std::set<kelcore::UTF16String> installedThemes;
    // What the analysis reports when it runs.
    std::vector<kelcore::UTF16String> analysisReport;

    // State.
    std::optional<LT::MovieTheme::MovieThemeOptions> movieThemeOptions;
    std::map<kelcore::UTF16String, unsigned int> objectTrackSettings;

private:
    ThemesAndTagging();
};

}  // namespace host
