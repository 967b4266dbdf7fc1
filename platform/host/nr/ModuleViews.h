#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "model/ProjectState.h"

namespace host::views {

// A module the host offers, as the media layer hands it out: an effect answers as
// NR::IFilterModule (an audio effect also as NR::IAudioFilterModule), a transition as
// NR::IVideoTransitionModule or NR::IAudioTransitionModule.
kelcore::classref::InterfaceRef<kelcore::classref::Unknown> ViewOfModule(model::EntryId module);

}  // namespace host::views
