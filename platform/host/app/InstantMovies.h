#pragma once

#include <optional>
#include <vector>

#include "kelcore/UTF16String.h"
#include "lt/ScriptActions/AutomationMovieThemeOptions.h"
#include "model/EntryId.h"

namespace host {

// The simulated host's instant-movie workflow: command 13208 opens it, the workflow manager takes
// the clips, command 1006 to the instant-movies window opens the theme dialog (which stores an
// options record) and command 1002 makes the movie: the clips one after another at the end of the
// active sequence's first video and audio tracks, as clips of the automatic movie (video and audio
// of one clip linked), with the theme the location names applied to the sequence with the record's
// options (host::MovieThemes), in one undo step; refused, changing nothing, for a location that
// names no installed theme. Main thread only.
class InstantMovies {
public:
    struct Workflow {
        bool open = false;
        // Names of the clips handed over, in order; an empty reference as the empty name.
        std::vector<kelcore::UTF16String> clips;
        std::vector<model::EntryId> clipEntries;  // the same clips in the project
        kelcore::UTF16String themeLocation;
        bool themeDialogOpen = false;
        // What the last applied theme was set up with.
        std::optional<LT::ScriptActions::AutomationMovieThemeOptions::Values> applied;
        kelcore::UTF16String appliedLocation;
    };

    // Opens the instant-movies view and installs the workflow's reactions.
    static void Start();
    static void Stop();
    static Workflow& Current();
};

}  // namespace host
