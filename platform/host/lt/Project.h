#pragma once

#include "mk/Refs.h"

namespace LT {

// The open project; empty when the host has none.
MK::IProjectRef GetProject();

}  // namespace LT
