#pragma once

#include "kitvault/PresetLoader.h"

namespace host {

// The presets installed in the simulated host, by name. Main thread only.
class PresetLibrary {
public:
    // Host side: adds or replaces a preset.
    static void Install(kelcore::UTF16String const& name, Kitvault::DescriptionEntries entries);
    // The extension of the files the preset makes; "mp4" unless set.
    static void SetFileExtension(kelcore::UTF16String const& name, kelcore::UTF16String extension);
    static kelcore::UTF16String FileExtension(kelcore::UTF16String const& name);
    static void SetPresent(bool present);
    static bool IsPresent();
    // Back to a fresh host's library: present, with the default presets.
    static void Reset();
    // The entries of the preset; null when there is none.
    static Kitvault::DescriptionEntries const* Find(kelcore::UTF16String const& name);
};

}  // namespace host
