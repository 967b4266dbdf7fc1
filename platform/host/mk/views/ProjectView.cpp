/*
 * Presents the open project and saves it to a file. Reads go through Find, which gives the state
 * just while this view's project is the open one, so a view kept from an earlier project answers
 * with empty values. SaveAs works in a fixed order: log the request, check project and path, write
 * the file, mark the model as saved, and hand back a new view.
 */
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IProject.h"
#include "mk/IProjectItem.h"
#include "mk/IProjectSettings.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/ProjectFile.h"

namespace host::views {
namespace {

// What SaveAs answers when the file could not be written.
constexpr kelcore::Result kResult_FileNotWritten = static_cast<kelcore::Result>(0xA0010005u);

class ProjectView : public CountedView<MK::IProject> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::ProjectState const* const state = Find();
        return state ? state->project.name : kelcore::UTF16String();
    }
    kelcore::UTF16String GetPath() const override
    {
        model::ProjectState const* const state = Find();
        return state ? kelcore::utility::UTF8to16(state->project.path) : kelcore::UTF16String();
    }
    MK::IProjectSettingsRef GetSettings() const override
    {
        return Find() ? ViewOfProjectSettings(Entry()) : MK::IProjectSettingsRef();
    }
    MK::IProjectItemRef GetRootItem() const override
    {
        model::ProjectState const* const state = Find();
        return state ? ViewOfProjectItem(state->project.rootBin) : MK::IProjectItemRef();
    }
    kelcore::Result SaveAs(
        kelcore::UTF16String const& path, std::int32_t, MK::IProjectRef& saved, std::int32_t, std::int32_t) override
    {
        std::string const file = kelcore::utility::UTF16toStdString(path);
        HostLog::Instance().Record("MK::IProject::SaveAs", {file});
        model::ProjectState const* const state = Find();
        // The request is already logged here, but a closed project or an empty path ends it before
        // a file is written.
        if (!state || file.empty())
            return kResult_FileNotWritten;
        try {
            model::ProjectFile::Write(*state, Model(), file);
        } catch (model::ProjectFileError const&) {
            // On failure the model is not marked as saved and the caller's reference is left as it
            // was. Exceptions of other types pass through to the caller.
            return kResult_FileNotWritten;
        }
        model::HostModel::Instance().MarkSaved(file);
        // The entry id does not change with the path, so this view and the returned one show the
        // same project.
        saved = ViewOfProject(Entry());
        return kelcore::kSuccess;
    }

private:
    // The open project, when it is the one this view shows.
    model::ProjectState const* Find() const
    {
        model::ProjectState const* const state = Model().Project();
        return state && state->project.id == Entry() ? state : nullptr;
    }
};

}  // namespace

MK::IProjectRef ViewOfProject(EntryId project)
{
    return MK::IProjectRef(new ProjectView(project));
}

}  // namespace host::views
