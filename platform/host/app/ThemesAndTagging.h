#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "kelcore/UTF16String.h"
#include "lt/MovieThemeOptions.h"

namespace host {

// What the host keeps of titles, movie themes and content analysis that scripts start, and how
// it answers them (tests and fixtures set the answers).
class ThemesAndTagging {
public:
    struct AppliedTheme {
        kelcore::UTF16String theme;
        LT::MovieTheme::MovieThemeOptions options;
    };

    static ThemesAndTagging& Instance();
    void Reset();

    // Answers.
    bool refusesMovieThemeOptions = false;
    std::set<kelcore::UTF16String> installedThemes;
    // What the analysis reports when it runs.
    std::vector<kelcore::UTF16String> analysisReport;

    // State.
    std::optional<LT::MovieTheme::MovieThemeOptions> movieThemeOptions;
    std::vector<AppliedTheme> appliedThemes;
    std::vector<kelcore::UTF16String> titleAnimations;
    std::map<kelcore::UTF16String, unsigned int> objectTrackSettings;

private:
    ThemesAndTagging();
};

}  // namespace host
