#pragma once

#include "mk/IProjectSettings.h"
#include "mk/Refs.h"

namespace LT {

// The settings of the open project; empty when no project is open.
MK::IProjectSettingsRef GetCurrentProjectSettings();

}  // namespace LT
