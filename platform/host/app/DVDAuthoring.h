#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kelcore/UTF16String.h"
#include "mk/IDVDLayoutTree.h"
#include "model/EntryId.h"

namespace host {

struct DVDMarker {
    std::int64_t time = 0;
    std::uint32_t kind = 0;
    bool flag = false;
    kelcore::UTF16String name;
    double value = 0.0;
};

// What the host's DVD authoring knows of one sequence.
struct SequenceDVD {
    bool hasLayout = false;
    kelcore::UTF16String templateName;
    kelcore::UTF16String templateCategory;
    std::int32_t creationMode = 0;
    std::vector<DVDMarker> markers;
};

struct DVDPreview {
    bool open = false;
    bool playing = false;
    bool fullScreen = false;
};

// The simulated host's DVD authoring: markers, layouts with their menu templates, the dialogs'
// presets and the preview. Main thread only.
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

    static std::map<model::EntryId, SequenceDVD>& Sequences();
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
