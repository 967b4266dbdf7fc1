#pragma once

#include <vector>

#include "kelcore/UTF16String.h"

namespace host {

// The ready-made content of the simulated host: DVD menu templates, clip art and title
// templates. The host writes the template and clip-art names into their list records of the
// automation data repository when the UI shows them. Main thread only.
class HostContent {
public:
    static std::vector<kelcore::UTF16String> const& DVDTemplates();
    static std::vector<kelcore::UTF16String> const& ClipArts();
    // Host side: what is installed.
    static void SetDVDTemplates(std::vector<kelcore::UTF16String> names);
    static void SetClipArts(std::vector<kelcore::UTF16String> names);
    // Back to a fresh host's content, and its reaction to the DVD template command.
    static void Reset();

    // Writes the names into the list record of the key; nothing when no such list is stored.
    static void FillList(kelcore::UTF16String const& key, std::vector<kelcore::UTF16String> const& names);
};

}  // namespace host
