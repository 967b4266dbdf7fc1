/*
 * Reaches the settings through the id of the project the host model has open, asking the model
 * anew on each call.
 */
#include "lt/ProjectSettings.h"

#include "base/HostLog.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT {

MK::IProjectSettingsRef GetCurrentProjectSettings()
{
    host::HostLog::Instance().Record("LT::GetCurrentProjectSettings");
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    return state ? host::views::ViewOfProjectSettings(state->project.id) : MK::IProjectSettingsRef();
}

}  // namespace LT
