#pragma once

#include "model/ProjectState.h"

namespace host::model {

class HostModel;

// The effects and transitions a freshly installed host offers.
InstalledModules DefaultModules(HostModel& model);

}  // namespace host::model
