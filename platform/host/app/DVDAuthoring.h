#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "kelcore/UTF16String.h"
#include "mk/IDVDLayoutTree.h"
#include "model/EntryId.h"
#include "model/ProjectState.h"

namespace host {

using DVDMarker = model::DVDMarker;
using SequenceDVD = model::SequenceDVD;

struct DVDPreview {
    bool open = false;
    bool playing = false;
    bool fullScreen = false;
};

// The simulated host's DVD authoring: markers, layouts with their menu templates (in the project
// model), the dialogs' presets and the preview. Main thread only.
class DVDAuthoring {
public:
    struct MarkerDialogPresets {
        std::int32_t spacingSeconds = 0;
        std::int32_t maximum = 0;
        bool replace = false;
        std::uint32_t kind = 0;
        bool flag = false;
        kelcore::UTF16String name;
        double value = 0.0;
    };

    // Registers the DVD template and creator classes, opens the DVD layout panel and installs
    // the reactions to the marker dialogs.
    static void Start();
    static void Stop();

    // The disc authoring of a sequence of the open project, which keeps it (saved with it, and
    // undone as an edit); null for no such sequence.
    static SequenceDVD const* DVDOf(model::EntryId sequence);
    // Changes the sequence's disc authoring as one undoable edit; change says whether it changed
    // anything. False for no such sequence or no change.
    static bool EditDVD(model::EntryId sequence, std::function<bool(SequenceDVD&)> const& change);
    static MarkerDialogPresets& Presets();
    static DVDPreview& Preview();
    // The project's disc creation mode (host side setting).
    static std::int32_t& CreationMode();
    // Empty when the sequence has no layout yet.
    static MK::IDVDLayoutTreeRef LayoutTreeOf(model::EntryId sequence);
};

// The DVD library's classes (discplan/).
void RegisterDVDClasses();
void UnregisterDVDClasses();

}  // namespace host
