#include "lt/Project.h"

#include "mk/IProject.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT {

MK::IProjectRef GetProject() {
  host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
  return state ? host::views::ViewOfProject(state->project.id) : MK::IProjectRef();
}

}  // namespace LT
