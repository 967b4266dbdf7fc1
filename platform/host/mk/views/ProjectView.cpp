#include "mk/IProject.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

class ProjectView : public CountedView<MK::IProject> {
 public:
  using CountedView::CountedView;

  kelcore::UTF16String GetName() const override {
    model::ProjectState const* const state = Model().Project();
    return state && state->project.id == Entry() ? state->project.name : kelcore::UTF16String();
  }
};

}  // namespace

MK::IProjectRef ViewOfProject(EntryId project) { return MK::IProjectRef(new ProjectView(project)); }

}  // namespace host::views
