#include "mk/IProjectSettings.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// The settings of the project (the entry is the project's).
class ProjectSettingsView : public CountedView<MK::IProjectSettings> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetProjectName() const override
    {
        model::ProjectState const* const state = Model().Project();
        return state && state->project.id == Entry() ? state->project.name : kelcore::UTF16String();
    }
};

}  // namespace

MK::IProjectSettingsRef ViewOfProjectSettings(EntryId project)
{
    return MK::IProjectSettingsRef(new ProjectSettingsView(project));
}

}  // namespace host::views
