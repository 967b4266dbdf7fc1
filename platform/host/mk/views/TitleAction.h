#pragma once

#include <cstddef>

#include "mk/IExecutor.h"
#include "model/EntryId.h"
#include "nf/BinaryData.h"

namespace host::views {

// An action that stores a title (in the titler's data form) into one media of a clip.
MK::IActionRef MakeTitleAction(model::EntryId masterClip, std::size_t media, NF::BinaryData const& data);
// Runs an action made above against the media it was made for; the host may refuse it (the
// reaction of "MK::IExecutor::Execute").
std::int32_t ExecuteTitleAction(MK::IActionRef const& action, model::EntryId masterClip, std::size_t media);

}  // namespace host::views
