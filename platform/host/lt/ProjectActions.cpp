/*
 * Creates a bin in the open project. The call is logged, the project and the name are checked
 * outside the edit, and the parent is checked inside it, against the state being changed. The
 * caller gets a view of the new bin only if the edit succeeded.
 */
#include "lt/ProjectActions.h"

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IProject.h"
#include "mk/IProjectItem.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT::ProjectActions {
namespace {

// The limit is inclusive: a name of 255 units passes and one of 256 is refused.
constexpr std::size_t kMaxBinNameLength = 255;

}  // namespace

MK::IProjectItemRef CreateBin(
    MK::IProjectRef const& project, MK::IProjectItemRef const& parent, kelcore::UTF16String const& name)
{
    using host::model::ProjectItem;
    host::model::HostModel& model = host::model::HostModel::Instance();
    host::model::EntryId const parentEntry = host::views::EntryOf(parent);
    host::HostLog::Instance().Record("LT::ProjectActions::CreateBin",
        {kelcore::utility::UTF16toStdString(parent ? parent->GetName() : kelcore::UTF16String()),
            kelcore::utility::UTF16toStdString(name)});
    host::model::ProjectState const* const open = model.Project();
    if (!open || host::views::EntryOf(project) != open->project.id)
        return {};
    if (name.empty() || name.size() > kMaxBinNameLength)
        return {};
    ProjectItem bin;
    // Drawn before the edit because the parent's child list, the stored item and the returned view
    // must all use the same id.
    bin.id = model.NewId();
    bin.kind = host::model::ProjectItemKind::kBin;
    bin.name = name;
    bool const made = model.Edit([&](host::model::ProjectState& state) {
        auto const found = state.projectItems.find(parentEntry);
        // Leaves before anything is changed, so a refused parent gains no child.
        if (found == state.projectItems.end() || found->second.kind != host::model::ProjectItemKind::kBin)
            return false;
        // The parent is updated before the new item goes in, so the iterator is not used after the
        // container has grown.
        found->second.children.push_back(bin.id);
        state.projectItems[bin.id] = bin;
        return true;
    });
    return made ? host::views::ViewOfProjectItem(bin.id) : MK::IProjectItemRef();
}

}  // namespace LT::ProjectActions
