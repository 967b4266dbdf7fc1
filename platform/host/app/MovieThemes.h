// The simulated host's movie themes: how a theme changes the sequence it is applied to.
#pragma once

#include "model/MovieTheme.h"

namespace host {

// Applying a theme to the active sequence, as one undoable edit: the sequence keeps the theme
// (its name and options), the theme's opening title goes at its start and its closing title over
// the end of its lowest video track (title clips placed as host::Titles places them; an empty
// text makes none), and its transition goes on the cuts between the clips of that track that
// have none yet (every cut, every other cut or none, by the intensity; shorter the higher the
// speed). Titles a theme made before on the sequence go first. Main thread only.
class MovieThemes {
public:
    // False, and nothing changed, for a theme the host does not have or without an active sequence.
    static bool Apply(model::MovieTheme const& theme);
    // The installed theme a location names: its last path part without extension ("Travel" for
    // "/themes/Travel.theme"); empty when no installed theme has that name.
    static kelcore::UTF16String ThemeAt(kelcore::UTF16String const& location);
};

}  // namespace host
