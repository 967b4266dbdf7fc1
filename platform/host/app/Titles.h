// The simulated host's titles: default titles made by its commands and titles from templates.
#pragma once

#include <cstdint>
#include <string>

#include "model/HostModel.h"
#include "model/TitleTemplate.h"

namespace host {

// A new title becomes a title clip of the project (in its root bin), is placed on the active
// sequence at the playhead, on the first video track above the lowest one whose room there is
// free (a new video track on top when none is), and opens in the titler. Main thread only.
class Titles {
public:
    // The host's reactions to the default-title commands ('AdTx', 'NTSc', 'NTCr').
    static void Start();

    // What a default title of the motion is made with.
    static model::TitleTemplate DefaultTitle(model::TitleMotion motion);
    // Adds the title as one undoable edit; false, and nothing changed, without an active sequence.
    static bool Add(model::TitleTemplate const& title);
    // Inside the caller's edit: makes the title clip (its key from the prefix) and places it on
    // the sequence at the time as above; the clip's id, or kNoEntry when it cannot be placed.
    static model::EntryId Place(model::HostModel& hostModel, model::ProjectState& state, model::EntryId sequence,
        model::TitleTemplate const& title, std::int64_t start, std::string const& keyPrefix);
};

}  // namespace host
