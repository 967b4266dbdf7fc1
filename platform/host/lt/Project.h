#pragma once

#include "mk/Refs.h"

namespace LT {

// The open project; empty when the host has none.
MK::IProjectRef GetProject();
// The sequence the timeline shows; empty when there is none.
MK::ISequenceRef GetActiveSequence();

}  // namespace LT
