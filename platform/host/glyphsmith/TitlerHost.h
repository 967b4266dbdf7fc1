#pragma once

#include "glyphsmith/GSTitler.h"
#include "kelcore/messaging/Listener.h"
#include "model/TitlerState.h"

namespace host {

// The simulated host's titler: its library of fonts, styles and presets, and the title being
// edited in the interactive titler (if any). The Glyphsmith stand-ins work on it; tests and
// fixtures set it up. Main thread only.
class TitlerHost : public kelcore::messaging::Listener {
public:
    static TitlerHost& Instance();

    // Listening to the titler's station (it saves styles when asked); Stop also forgets the
    // title being edited and goes back to the default library.
    void Start();
    void Stop();

    model::TitlerLibrary const& Library() const { return mState.library; }
    void SetLibrary(model::TitlerLibrary library) { mState.library = std::move(library); }

    // Opens a clip of the open project in the interactive titler, with the title its first
    // media holds (an empty one for a clip that is no title); false, and nothing opened, for a
    // clip that is not in the project. A title open before is closed first.
    bool Open(model::EntryId clip);
    // Closes the interactive titler; an edit not yet stored goes into the clip's media first,
    // as one undoable edit. False when no title was open.
    bool Close();
    bool IsOpen() const { return mState.session.has_value(); }
    model::TitlerSession const* Session() const { return mState.session ? &*mState.session : nullptr; }
    model::TitlerSession* EditSession() { return mState.session ? &*mState.session : nullptr; }
    // The titler's window while a title is open; null otherwise.
    Glyphsmith::InteractiveTitlerUIPtr Window() const { return mWindow; }

    void ListenToMessage(kelcore::messaging::Message const& message) override;

private:
    TitlerHost();
    // Saves what the title being edited looks like as a new style under the next free default
    // name ("Custom Style 1", ...).
    void SaveCurrentStyle();

    model::TitlerState mState;
    Glyphsmith::InteractiveTitlerUIPtr mWindow;
};

}  // namespace host
