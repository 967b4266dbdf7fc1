#pragma once

#include "kitvault/PresetLoader.h"

namespace host {

// The presets installed in the simulated host, by name. Main thread only.
class PresetLibrary {
public:
    // Host side: adds or replaces a preset.
    static void Install(kelcore::UTF16String const& name, Kitvault::DescriptionEntries entries);
    static void SetPresent(bool present);
    static bool IsPresent();
    // Back to a fresh host's library: present, with the default presets.
    static void Reset();
    // The entries of the preset; null when there is none.
    static Kitvault::DescriptionEntries const* Find(kelcore::UTF16String const& name);
};

}  // namespace host
